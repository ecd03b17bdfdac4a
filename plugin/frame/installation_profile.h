// The installation profile: the number that selects an installation's
// variants of behaviour (0 is the standard behaviour).
//
// An installation sets it in its main settings file, "EWIKLO.INI":
//
//   [Sklep]
//   Profil=44
//
// It is read once, through the host's IniValue ("%d"), on the first call,
// and kept unchanged for the life of the process; a missing file or key, or
// a value that is not a 16-bit number, gives profile 0. Changing the file
// takes effect when the host next starts.
#pragma once

namespace shoplink::frame {

int InstallationProfile();

// Tests only: fixes the profile as if it had been read (SetForTesting), or
// forgets it so that the next call reads the setting again (Reset).
void SetInstallationProfileForTesting(int profile);
void ResetInstallationProfileForTesting();

}  // namespace shoplink::frame
