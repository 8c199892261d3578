#pragma once
// The sections of the main settings file, each read and written by the topic that owns it.
// Called by INI_Read and INI_Write in the file's reading and writing orders.

#include <QString>

namespace corv::QORTEX1::settings {

// Program section "Corvane Trader" (tutor, videos, colours, signals, integrated trading, default
// dates, recent files), then the main window keys that close it.
void readProgramSection(const QString& file, const QString& interActiveTutorText);
void writeProgramSection(const QString& file);

// Main window keys of the program section and section "WindowStates".
void readMainWindowKeys(const QString& file);
void writeMainWindowKeys(const QString& file);
void readWindowStates(const QString& file);
void writeWindowStates(const QString& file);

// Sections "Options", "QuoteCom", "M3", "Omega Options" and "Advanced Options"; reading also
// takes the add-on template lock of "Add-On Indicators".
void readOptionSections(const QString& file); // in reading order, "Advanced Options" last
void writeAdvancedOptions(const QString& file);
void writeOptionSections(const QString& file); // "Options" .. "Omega Options"

// The three wizard option-default sections.
void readWizardDefaults(const QString& file);
void writeWizardDefaults(const QString& file);

} // namespace corv::QORTEX1::settings
