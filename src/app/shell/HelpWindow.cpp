/*
 * Shows HTML pages in a text browser inside a separate window. The buttons drive the browser, and
 * the browser's signals come back to enable Back and Forward and to set the window title. The
 * index path is looked up by a static function, so a caller can learn that there is no help before
 * making a window; the constructor does not check the path it is given.
 */
#include "app/shell/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace app {
namespace {

constexpr int kWidthInCharacters = 90;
constexpr int kHeightInLines = 36;
const QString kTitle = QStringLiteral("Trawlix Help");

// Takes the icon from the parent's style, so the parent must not be null; it also owns the button.
QToolButton* MakeButton(const QString& text, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

QString HelpWindow::FindIndex(const QString& programDir)
{
    // The page beside the program wins over the shared one. The canonical path has no ".." or
    // symbolic links left: from /opt/bin the second candidate becomes
    // /opt/share/trawlix/help/index.html.
    const QDir dir(programDir);
    for (const QString& relative : {QStringLiteral("help/index.html"),
             QStringLiteral("../share/trawlix/help/index.html")}) {
        const QFileInfo index(dir.filePath(relative));
        if (index.isFile() && index.isReadable())
            return index.canonicalFilePath();
    }
    return {};
}

// Qt::Window makes this a top-level window even with a parent, which still owns it.
HelpWindow::HelpWindow(const QString& indexPath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_indexPath(indexPath), m_browser(new QTextBrowser(this)),
      m_back(MakeButton(tr("&Back"), QStyle::SP_ArrowBack, this)),
      m_forward(MakeButton(tr("&Forward"), QStyle::SP_ArrowForward, this)),
      m_index(MakeButton(tr("&Index"), QStyle::SP_DirHomeIcon, this))
{
    setWindowTitle(kTitle);
    m_browser->setOpenExternalLinks(true);
    // No page has been visited yet; from here on the signals connected below keep both buttons in
    // step with the history.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_index, &QToolButton::clicked, this, &HelpWindow::ShowIndex);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // "Searching - Trawlix Help"; the index, whose own title is the window's, shows it once.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        // A page without a title shows the plain window title instead of one that starts with a
        // dash.
        setWindowTitle(title.isEmpty() || title == kTitle ? kTitle
                                                          : title + QStringLiteral(" - ") + kTitle);
    });

    // Escape and Ctrl+W close it, as the desktop's help and document windows close.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_index);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    const QFontMetrics metrics = m_browser->fontMetrics();
    resize(metrics.averageCharWidth() * kWidthInCharacters, metrics.height() * kHeightInLines);
    // Loaded after the connections are made, so that the first page sets the title through the
    // same handler as later ones.
    m_browser->setSource(QUrl::fromLocalFile(m_indexPath));
}

void HelpWindow::ShowIndex()
{
    // This is an ordinary page change for the browser, so Back returns to the page that was being
    // read.
    m_browser->setSource(QUrl::fromLocalFile(m_indexPath));
}

} // namespace app
