#pragma once

#include "app/settings/SettingsSchema.h"

#include <QString>

#include <array>
#include <string>
#include <variant>

namespace app {

// The values of every declared setting (kSettingsSchema), each of its declared type; a
// default-made object holds the defaults. The frame keeps the one the program runs with, the
// settings store reads and writes one, the configuration sheet edits a copy. Read and set by
// key: settings.Int("TabSize"), settings.SetBytes("SkipFolders", list).
class Settings {
public:
    using Value = std::variant<int, float, QString, std::string>;

    Settings();

    int Int(IntKey key) const { return std::get<int>(m_values[key.Index()]); }
    bool IsOn(FlagKey key) const { return std::get<int>(m_values[key.Index()]) != 0; }
    float Number(NumberKey key) const { return std::get<float>(m_values[key.Index()]); }
    const QString& Text(TextKey key) const { return std::get<QString>(m_values[key.Index()]); }
    const std::string& Bytes(BytesKey key) const
    {
        return std::get<std::string>(m_values[key.Index()]);
    }

    void SetInt(IntKey key, int value) { m_values[key.Index()] = value; }
    void SetNumber(NumberKey key, float value) { m_values[key.Index()] = value; }
    void SetText(TextKey key, QString value) { m_values[key.Index()] = std::move(value); }
    void SetBytes(BytesKey key, std::string value) { m_values[key.Index()] = std::move(value); }

    // The value of the setting kSettingsSchema[index], for code that walks the schema (the
    // store, the pages). A value set must be of the setting's type.
    const Value& At(std::size_t index) const { return m_values[index]; }
    void SetAt(std::size_t index, Value value) { m_values[index] = std::move(value); }

    // The default of the setting kSettingsSchema[index].
    static Value DefaultOf(std::size_t index);

    bool operator==(const Settings&) const = default;

private:
    std::array<Value, kSettingCount> m_values;
};

} // namespace app
