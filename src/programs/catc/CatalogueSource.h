#pragma once
// The catalogue compiler: reads the readable catalogue source (data/catalogue/), checks every row
// against the function-code table, the parameter-type table and the library's operand lists,
// and builds the tables written to indlst.bin and indgrp.bin.
//
// Source files (tab-separated, one item a line, '#' starts a comment line):
//   roles.tsv       role  typenum  code  kind         (kind: S D N F A E T or Q<code>)
//   operands.tsv    export  kinds                     (space-separated kinds, in operand order)
//   categories.tsv  code  order  visible  name
//   indicators/<NNN>-<slug>.tsv, category NNN:
//       idx  code  type  style  same  help  abbr  name  params  [note]
//       params := "-" | param { " ; " param };  param := role [ "|" caption ] [ "=" default ]
//       help "=" means the function code.

#include "indicators/CatalogueFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace corv::catc {

struct Diagnostics {
    QStringList errors;
    QStringList warnings;
};

// Answers whether the indicator library exports `name`.
using ExportCheck = std::function<bool(const QString& name)>;

struct Compiled {
    QORTEX1::IndicatorTable indicators;
    QORTEX1::CategoryTable categories;
};

// Reads and checks the source folder; the tables are complete only when no error was found.
Compiled compileCatalogue(const QString& sourceDir, const ExportCheck& exported, Diagnostics& diag);

} // namespace corv::catc
