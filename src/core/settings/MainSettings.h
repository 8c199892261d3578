#pragma once
// The main settings file kvxparam.ini (program folder) and the install record corvtrader.ini
// (Windows folder).
//
// INI_Read gives every settings variable its built-in default and then the stored values; it
// answers false on the first run (no value for "InterActiveTutor"), when no other key of the main
// settings file is read. INI_Write writes every key of both files from the variables, one batch
// per call. Sections of kvxparam.ini in writing order: "Advanced Options", "Corvane Trader",
// "WindowStates", "Options", "QuoteCom", "M3", "Omega Options", "Prediction Option Defaults",
// "Trading Strategy Option Defaults", "Indicator Option Defaults".

namespace corv::QORTEX1 {

bool INI_Read();
void INI_Write();

// Step one of INI_Read: the built-in defaults of every settings variable.
void settingsDefaults();

} // namespace corv::QORTEX1
