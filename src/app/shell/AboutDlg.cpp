/*
 * Builds a dialog of fixed size from an icon, three text labels and an OK button. The build
 * label's text comes from a static function that needs no dialog: it parses the compiler's date
 * and time macros and formats the result anew. The labels are children of the dialog and are
 * deleted with it.
 */
#include "app/shell/AboutDlg.h"

#include "Version.h"
#include "ui/AppTitle.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace app {
namespace {

constexpr int kIconSize = 32;

// __DATE__ is "Mmm dd yyyy" (day padded with a blank), __TIME__ "hh:mm:ss".
QDateTime BuildTime()
{
    // A day below 10 is padded, so "Jul  7 2025" has two blanks; simplified() leaves one, as the
    // format with a single "d" expects.
    const QString date = QString::fromLatin1(__DATE__).simplified();
    const QString time = QString::fromLatin1(__TIME__);
    // The macros hold English month names, so the C locale parses them whatever language the user
    // has set.
    return QLocale::c().toDateTime(date + QLatin1Char(' ') + time,
        QStringLiteral("MMM d yyyy hh:mm:ss"));
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_release(new QLabel(QStringLiteral("%1 - Rel %2\nMorvane")
                               .arg(ui::kAppTitle, QLatin1String(trawlix::kVersion)),
          this)),
      m_rights(new QLabel(QStringLiteral("Copyright \u00a9 2026 Morvane. Free software under the "
                                         "GNU GPL, version 3 or later."),
          this)),
      m_build(new QLabel(BuildLine(), this))
{
    setWindowTitle(QStringLiteral("About "));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon and the buttons span all three rows, on either side of the labels.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(m_release, 0, 1);
    layout->addWidget(m_rights, 1, 1);
    layout->addWidget(m_build, 2, 1);
    layout->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop);
    // The dialog keeps to its size hint, so it follows the length of the texts and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// As ctime() writes it, without the line end: "Compiled:Mon Jul 17 19:55:14 1995".
QString CAboutDlg::BuildLine()
{
    const QDateTime built = BuildTime();
    // Qt's formats give a day as "7" or "07" but not padded with a blank, so the day is put in
    // separately, two wide: " 7".
    return QStringLiteral("Compiled:")
        + QLocale::c().toString(built, QStringLiteral("ddd MMM "))
        + QStringLiteral("%1").arg(built.date().day(), 2, 10, QLatin1Char(' '))
        + QLocale::c().toString(built, QStringLiteral(" hh:mm:ss yyyy"));
}

} // namespace app
