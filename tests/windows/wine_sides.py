"""Two installations side by side for the tests that compare the builds: one
run by the Linux development host, one by the Windows development host under
Wine, each a demo installation named "shop" in its own folder."""

import os
import secrets
import subprocess
import xml.parsers.expat

import wine_export
from wine_export import check


class Sides:
    def __init__(self, args, wine, work):
        self.args = args
        self.wine = wine
        # The Windows folder's name is two characters shorter, so that its path
        # under Wine ("Z:" in front) is as long as the Linux one.
        self.folders = {"linux": os.path.join(work, "linux"), "windows": os.path.join(work, "win")}
        for folder in self.folders.values():
            os.makedirs(folder)
        self.password = "Haslo-" + secrets.token_hex(6)
        self.key = "klucz" + secrets.token_hex(8)

    def items(self):
        return self.folders.items()

    def devhost(self, side, *arguments):
        """(exit code, output) of one devhost run in the side's folder."""
        if side == "linux":
            done = subprocess.run([self.args.linux_devhost, *arguments], cwd=self.folders[side],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=wine_export.RUN_TIMEOUT)
            return done.returncode, done.stdout.decode("utf-8", "replace")
        return self.wine.run(os.path.join(self.args.bin, "devhost.exe"), *arguments, cwd=self.folders[side])

    def create_demos(self):
        """True when both demo installations were made."""
        for side in self.folders:
            code, output = self.devhost(side, "create-demo", "shop")
            if not check(code == 0, "%s create-demo failed (%d):\n%s" % (side, code, output)):
                return False
        return True

    def installations(self):
        """The two installation folders, Linux first, for the tree comparison."""
        return os.path.join(self.folders["linux"], "shop"), os.path.join(self.folders["windows"], "shop")


def parses(data, name):
    """True when the document is well-formed; a problem noted when not."""
    parser = xml.parsers.expat.ParserCreate("utf-8")
    try:
        parser.Parse(data, True)
        return True
    except xml.parsers.expat.ExpatError as e:
        check(False, "%s does not parse: %s" % (name, e))
        return False
