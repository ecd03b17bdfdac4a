# The environment of every Wine run of the tests: the tests' own 32-bit
# prefix, no debug channels, and no offer to install Mono or Gecko.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} win32)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
# Wine writes nothing of its own to a terminal that is not there.
unset(ENV{DISPLAY})
