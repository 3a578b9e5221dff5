/*
 * Supplies the functions that kSettingsSchema points to: two checks whose empty answer means the
 * value is accepted, while any reason makes ReadValue fall back to the default, and the text shown
 * in an empty editor field.
 */
#include "app/settings/SettingsSchema.h"

#include "app/files/DefaultEditor.h"
#include "platform/CommandWords.h"
#include "platform/TextEncoding.h"
#include "ui/TextCodec.h"

#include <QCoreApplication>

namespace app {
namespace {

// Counted in bytes; the schema gives EditorCommand no maxLength, so this check alone limits it.
constexpr std::size_t kMaxEditorCommandLength = 1023;

QString Translated(const char* text)
{
    return QCoreApplication::translate("app::ConfigPage", text);
}

} // namespace

// The placeholders are not checked: a command without %f gets the file as its last word.
QString EditorCommandProblem(const std::string& command)
{
    if (command.size() > kMaxEditorCommandLength)
        return Translated("The editor command may hold at most %1 characters.")
            .arg(kMaxEditorCommandLength);
    const platform::CommandWords words = platform::SplitCommandLine(command);
    if (!words.error.empty())
        return Translated("The editor command cannot be read: %1.")
            .arg(QString::fromStdString(words.error));
    return {};
}

QString EncodingProblem(const std::string& name)
{
    // Only filled in by the lookup and then dropped; whether the name is known decides.
    platform::TextEncoding encoding;
    if (platform::EncodingNamed(name, encoding))
        return {};
    return Translated("No encoding is called %1.").arg(QString::fromStdString(name));
}

QString DefaultEditorText()
{
    const DefaultEditor::Choice choice = DefaultEditor::ForText();
    if (choice.command.empty())
        return Translated("default: none found; enter one (%f the file, %l the line)");
    // Both values go in with one arg call, so a "%2" inside the command is not replaced by the
    // source.
    return Translated("default: %1 (%2)")
        .arg(ui::FromFileName(choice.command), choice.source);
}

} // namespace app
