// The manual page trawlix(1) against the program: its KEYS table names every key of the
// accelerator table whose command does something, and no other.
#include "FrameFixture.h"

#include "app/commands/CommandTable.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>

#include <set>

namespace {

// Each key of the KEYS table's first column ("F3, Shift+F3@find next, find first").
std::set<QKeySequence> ManualKeys()
{
    QFile page(QStringLiteral(TRAWLIX_SOURCE_DIR "/data/man/trawlix.1.in"));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll());
    const QRegularExpression table(QStringLiteral("\\.SH KEYS\\n.*?\\.TS\\n[^\\n]*\\n[^\\n]*\\n(.*?)\\.TE"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString rows = table.match(text).captured(1);
    EXPECT_FALSE(rows.isEmpty()) << "no KEYS table";
    std::set<QKeySequence> keys;
    for (const QString& row : rows.split(u'\n', Qt::SkipEmptyParts)) {
        for (const QString& key : row.section(u'@', 0, 0).split(QStringLiteral(", "))) {
            const QKeySequence sequence(key.trimmed(), QKeySequence::PortableText);
            EXPECT_FALSE(sequence.isEmpty()) << "not a key: " << key.toStdString();
            keys.insert(sequence);
        }
    }
    return keys;
}

using ManualPageTest = FrameTest;

TEST_F(ManualPageTest, KeysAreTheCommandTablesKeysThatRunACommand)
{
    std::set<QKeySequence> running;
    for (const app::Accelerator& accelerator : app::Accelerators()) {
        if (frame->Router().Handles(accelerator.id))
            running.insert(QKeySequence(QString::fromLatin1(accelerator.key)));
    }
    const std::set<QKeySequence> manual = ManualKeys();
    for (const QKeySequence& key : running)
        EXPECT_TRUE(manual.count(key)) << "the manual does not name " << key.toString().toStdString();
    for (const QKeySequence& key : manual)
        EXPECT_TRUE(running.count(key)) << "the manual names " << key.toString().toStdString()
                                        << ", which runs no command";
}

} // namespace
