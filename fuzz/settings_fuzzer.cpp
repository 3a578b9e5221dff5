// The settings file's parser on any bytes: what it reads, written out and read again, gives the
// same keys and values, and the written text parses without a line left over.
#include "app/settings/ProfileFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QSettings::SettingsMap first;
    app::ProfileFormat::Parse(text, first);
    const QByteArray written = app::ProfileFormat::Compose(first);
    QSettings::SettingsMap second;
    if (!app::ProfileFormat::Parse(written, second) || second != first)
        std::abort();
    return 0;
}
