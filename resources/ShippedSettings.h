#pragma once
// The settings files the program ships (the texts of resources/settings/
// and the alarm sound), written into the settings folder where they are
// missing; a file the user has keeps its contents, but the pinyin table
// gains the shipped characters it lacks.

#include <string_view>
#include <vector>

struct ShippedSettingsFile {
    std::string_view name;
    // GBK text; the alarm sound's wave bytes.
    std::string_view text;
};

const std::vector<ShippedSettingsFile>& ShippedSettingsFiles();

// Writes the shipped files missing from the folder (a program path ending
// in "\"); false when one could not be written.
bool InstallShippedSettings(std::string_view folder);
