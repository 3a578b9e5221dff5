/*
 * Fills a new object from the schema's defaults. DefaultOf must give each setting the variant
 * alternative its getter asks for, since std::get throws on any other.
 */
#include "app/settings/Settings.h"

namespace app {

Settings::Settings()
{
    for (std::size_t i = 0; i < kSettingCount; ++i)
        m_values[i] = DefaultOf(i);
}

Settings::Value Settings::DefaultOf(std::size_t index)
{
    const SettingSpec& spec = kSettingsSchema[index];
    switch (spec.type) {
    case SettingType::Number:
        return static_cast<float>(spec.byDefault);
    case SettingType::Text:
        return QString::fromUtf8(spec.text);
    case SettingType::Bytes:
        return std::string(spec.text);
    case SettingType::Int:
    // Flags and bytes are held as int too.
    case SettingType::Flag:
    case SettingType::Byte:
        break;
    }
    return static_cast<int>(spec.byDefault);
}

} // namespace app
