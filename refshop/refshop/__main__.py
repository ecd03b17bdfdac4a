import sys

from refshop.cli import main

sys.exit(main())
