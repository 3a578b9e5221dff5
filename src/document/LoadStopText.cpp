/*
 * Turns the way a buffer's load ended into one translated sentence; a complete load returns early
 * with an empty string, before any format is needed.
 */
#include "document/LoadStopText.h"

#include "text/TextBuf.h"

#include <QCoreApplication>

namespace document {

QString DescribeLoadStop(const text::CTextBuf& buffer)
{
    const char* format = nullptr;
    switch (buffer.GetLoadEnd()) {
    case text::CTextBuf::LoadEnd::Complete:
        return {};
    case text::CTextBuf::LoadEnd::EndMark:
        format = "Load stopped at line %1, byte %2: end-of-file mark (0x1A)";
        break;
    case text::CTextBuf::LoadEnd::LineTooLong:
        format = "Load stopped at line %1, byte %2: line too long";
        break;
    case text::CTextBuf::LoadEnd::OutOfMemory:
        format = "Load stopped at line %1, byte %2: out of memory";
        break;
    }
    return QCoreApplication::translate("text", format)
        .arg(QString::number(buffer.GetLineCount() + 1), QString::number(buffer.GetLoadEndOffset()));
}

} // namespace document
