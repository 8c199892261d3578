#pragma once
// The program's own version information: the three version numbers and the legal-copyright
// entry that the splash window and the About box show.

#include <QString>

namespace corv::appMod {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version of this build of Corvtrader.
ProgramVersion programVersion();

// The legal-copyright entry of the version information.
QString legalCopyright();

// "major.minor.revision", as the error texts write it.
QString versionNumbers(const ProgramVersion& v = programVersion());

// The version text: "Release " + major + "." + minor and the suffix the revision selects
// (" ALPHA n" for 0-19, " BETA n" for 20-39, " Release Candidate n" for 40-59, nothing for 60,
// " Revision n" from 61).
QString ReleaseLabel(int major, int minor, int revision);

} // namespace corv::appMod
