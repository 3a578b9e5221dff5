#pragma once

#include <QMimeData>

#include <string>
#include <string_view>

namespace ui {

// Lines put on the clipboard: their bytes as they are in the buffer, offered under our own MIME
// type (kLinesMimeType) for a paste into Trawlix, and as plain text decoded with the active
// code page for every other program. The text is made only when someone asks for it, so the
// clipboard holds one copy of the bytes however large the copy is.
class LinesMimeData : public QMimeData {
    Q_OBJECT

public:
    static constexpr const char* kLinesMimeType = "application/x-trawlix-lines";

    explicit LinesMimeData(std::string bytes);

    std::string_view Bytes() const { return m_bytes; }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::string m_bytes;
};

} // namespace ui
