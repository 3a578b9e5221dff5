/*
 * Shows one running search in a small modeless window: its status, its count of found files and a
 * Cancel button. Open ties the window to the search's progress object, which a timer then polls
 * through ReadStatus. Cancelling only asks the search to stop; the window stays until the progress
 * object's close hook leads to Finish, which hides the window and has it deleted.
 */
#include "search/ui/SearchingDlg.h"

#include "search/SearchProgress.h"
#include "ui/TextCodec.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kStatusIntervalMs = 100;
// The status line's width in average characters of its font, so that it grows with the font.
constexpr int kStatusCharacters = 36;
constexpr int kStepRight = 30;
constexpr int kStepDown = 40;

QString FoundText(std::size_t count)
{
    return QStringLiteral("%1 found").arg(count);
}

} // namespace

CSearchingDlg::CSearchingDlg(search::SearchProgress& progress, int runNumber, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_progress(progress),
      m_runNumber(runNumber),
      m_status(new QLabel(this)),
      m_found(new QLabel(FoundText(0), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_statusTimer(new QTimer(this))
{
    setModal(false);
    setWindowTitle(QStringLiteral("Searching..."));
    m_status->setFixedWidth(m_status->fontMetrics().averageCharWidth() * kStatusCharacters);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Otherwise Enter pressed in the dialog would cancel the search.
    m_cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(m_status, 1);
    row->addWidget(m_found);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &CSearchingDlg::OnCancel);
    m_statusTimer->setInterval(kStatusIntervalMs);
    connect(m_statusTimer, &QTimer::timeout, this, &CSearchingDlg::ReadStatus);
}

CSearchingDlg::~CSearchingDlg() = default;

void CSearchingDlg::Open()
{
    // The call is queued, so Finish runs from the event loop of the dialog's own thread, whichever
    // thread calls the hook.
    m_progress.SetCloseHook([this] {
        QMetaObject::invokeMethod(this, &CSearchingDlg::Finish, Qt::QueuedConnection);
    });
    m_status->clear();
    OnInitDialog();
    show();
    m_statusTimer->start();
    m_progress.SetWindowExists(true);
}

void CSearchingDlg::OnInitDialog()
{
    // Sized first, since the position is limited by the window's size.
    adjustSize();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    move(CascadePosition(screen->geometry(), frameGeometry().size(), m_runNumber));
}

QPoint CSearchingDlg::CascadePosition(const QRect& screen, const QSize& window, int runNumber)
{
    // Run 1 goes to (30, 80) and run 3 to (90, 160). On a 1920 x 1080 screen with a 400 x 60
    // window, run 30 asks for (900, 1240) and gets (900, 1020).
    const int dx = std::min(kStepRight * runNumber, screen.width());
    const int dy = std::min(kStepDown * runNumber + kStepDown, screen.height());
    // Beyond the cascade's end a window would leave the screen, and with it its Cancel button.
    const int x = std::min(dx, std::max(0, screen.width() - window.width()));
    const int y = std::min(dy, std::max(0, screen.height() - window.height()));
    return screen.topLeft() + QPoint(x, y);
}

void CSearchingDlg::OnCancel()
{
    m_progress.Cancel();
}

void CSearchingDlg::reject()
{
    // Escape arrives here; the base method is not called, as it would hide the window while the
    // search still runs.
    OnCancel();
}

// Closing the window from the window manager means Cancel; the search closes it when done.
void CSearchingDlg::closeEvent(QCloseEvent* event)
{
    if (!m_finished)
        OnCancel();
    event->ignore();
}

QString CSearchingDlg::GetStatus() const
{
    return m_status->text();
}

QString CSearchingDlg::GetFoundText() const
{
    return m_found->text();
}

void CSearchingDlg::ReadStatus()
{
    std::string text;
    if (m_progress.TakeStatus(text))
        m_status->setText(ui::FromFileName(text));
    const std::size_t found = m_progress.FoundCount();
    if (found != m_foundShown) {
        m_foundShown = found;
        m_found->setText(FoundText(found));
    }
}

void CSearchingDlg::Finish()
{
    m_finished = true;
    m_statusTimer->stop();
    hide();
    // Deletion waits for the event loop, so pointers to the dialog must not be kept past Finish.
    deleteLater();
}
