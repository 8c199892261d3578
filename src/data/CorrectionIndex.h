#pragma once
// The correction index of a symbol as its readers see it: the text file "Correct/" + escaped
// symbol + ".MAP" in the program folder, one line per series that has corrections (the data
// file's directory and name run together; for a server series followed by "*", the frequency
// text, "-" and the server's marker). Line k names the correction file escaped symbol + "." + k
// in three digits.
//
// LEAST FORM: the names, the markers and the frequency texts the merged instrument matches
// against, and the program-wide number of the last correction file given out. Writing
// corrections comes with the data corrections subsystem.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace corv::Corrections {

struct Globals {
    // Number of the last correction file given out for a symbol.
    int16_t CorrectFileCounter = 0;
};
Globals& globals();

// The symbol with " ", "*", ".", "/" and ":" replaced by "_", "!", "@", "%" and "~".
QString CorrectSymbol(const QString& symbol);

// Full path of the symbol's correction index in the program folder.
QString IndexPath(const QString& symbol);

// The name of correction file k: escaped symbol, "." and k in three digits; empty above 999.
QString CorrectionFileName(const QString& correctSymbol, int32_t k);

// The marker of a server file type in index lines ("QuoteCom", "Omega Global Server 2000", "M3",
// "KVXFeed", "eSignal"); empty for other types.
QString ServerMarker(int32_t fileType);

// The frequency value of an index line's frequency text ("Daily", "30 min", ...); none for a
// text of no known form.
std::optional<double> FrequencyOfText(const QString& FreqName);

// The lines of the index; none when it does not exist or cannot be read.
std::optional<QStringList> ReadIndex(const QString& symbol);

} // namespace corv::Corrections
