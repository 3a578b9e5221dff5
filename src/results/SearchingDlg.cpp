/*
 * Polls a running search's progress into a small window and passes requests to cancel back to it.
 * Open installs the close hook, places and shows the window and starts the timer, whose ticks have
 * ReadStatus copy the status and counts into the labels. The Cancel button, Escape and a close
 * request all end in OnCancel, which leaves the window up. It goes when the hook queues Finish.
 */
#include "results/SearchingDlg.h"

#include "search/SearchProgress.h"
#include "search/SkipSummary.h"
#include "ui/TextCodec.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace results {

namespace {

constexpr int kStatusIntervalMs = 100;
// The status line's width in average characters of its font, so that it grows with the font.
constexpr int kStatusCharacters = 36;
constexpr int kStepRight = 30;
constexpr int kStepDown = 40;

// The matches are counted only by a search that finds its files' lines.
QString FoundText(std::size_t count, std::uint64_t matches)
{
    if (matches == 0)
        return QStringLiteral("%1 found").arg(count);
    return QStringLiteral("%1 found, %2 matches").arg(count).arg(matches);
}

} // namespace

CSearchingDlg::CSearchingDlg(search::SearchProgress& progress, int runNumber, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_progress(progress),
      m_runNumber(runNumber),
      m_status(new QLabel(this)),
      m_found(new QLabel(FoundText(0, 0), this)),
      m_skipped(new QLabel(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_statusTimer(new QTimer(this))
{
    setModal(false);
    setWindowTitle(QStringLiteral("Searching..."));
    // Fixed, so that the window does not change its width with each new status.
    m_status->setFixedWidth(m_status->fontMetrics().averageCharWidth() * kStatusCharacters);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Enter presses an auto-default button of a dialog, so without this a stray Enter could cancel
    // the search.
    m_cancel->setAutoDefault(false);
    m_skipped->setObjectName(QStringLiteral("skipped"));
    m_skipped->setTextFormat(Qt::PlainText);
    m_skipped->hide();
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(6, 4, 6, 4);
    auto* row = new QHBoxLayout;
    row->addWidget(m_status, 1);
    row->addWidget(m_found);
    row->addWidget(m_cancel);
    lines->addLayout(row);
    lines->addWidget(m_skipped);
    connect(m_cancel, &QPushButton::clicked, this, &CSearchingDlg::OnCancel);
    m_statusTimer->setInterval(kStatusIntervalMs);
    connect(m_statusTimer, &QTimer::timeout, this, &CSearchingDlg::ReadStatus);
}

CSearchingDlg::~CSearchingDlg() = default;

void CSearchingDlg::Open()
{
    // The hook is called from the search thread, where widgets must not be touched; the queued
    // call has Finish run in the window's own thread. It is installed before SetWindowExists says
    // that there is a window to close.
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
    adjustSize();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QPoint origin = m_origin.value_or(screen->geometry().topLeft());
    move(CascadePosition(screen->geometry(), origin, frameGeometry().size(), m_runNumber));
}

void CSearchingDlg::SetCascadeOrigin(const QPoint& origin)
{
    m_origin = origin;
}

QPoint CSearchingDlg::CascadePosition(const QRect& screen, const QPoint& origin,
                                      const QSize& window, int runNumber)
{
    // Run 2 from the origin (100, 100) goes to (160, 220); run 0 lies 40 pixels below the origin.
    const QPoint place = origin + QPoint(kStepRight * runNumber, kStepDown * runNumber + kStepDown);
    // Beyond the cascade's end a window would leave the screen, and with it its Cancel button.
    const int right = std::max(screen.left(), screen.left() + screen.width() - window.width());
    // The max matters for a window taller than the screen: std::clamp needs an upper bound that is
    // not below the lower one, and the window then sits at the screen's top.
    const int bottom = std::max(screen.top(), screen.top() + screen.height() - window.height());
    return {std::clamp(place.x(), screen.left(), right), std::clamp(place.y(), screen.top(), bottom)};
}

void CSearchingDlg::OnCancel()
{
    m_progress.Cancel();
}

// QDialog calls this for Escape. The base version is not called, as it would hide the dialog while
// the search still runs.
void CSearchingDlg::reject()
{
    OnCancel();
}

// Closing the window from the window manager means Cancel; the search closes it when done.
void CSearchingDlg::closeEvent(QCloseEvent* event)
{
    if (!m_finished)
        OnCancel();
    // Accepting the event would hide the window before the search has ended; Finish does the
    // hiding.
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

QString CSearchingDlg::GetSkippedText() const
{
    return m_skipped->text();
}

void CSearchingDlg::ReadStatus()
{
    std::string text;
    if (m_progress.TakeStatus(text))
        m_status->setText(ui::OneLineName(text));
    const std::size_t found = m_progress.FoundCount();
    const std::uint64_t matches = m_progress.MatchCount();
    // Ticks come up to ten times a second, so the label is set only when a number has changed.
    if (found != m_foundShown || matches != m_matchesShown) {
        m_foundShown = found;
        m_matchesShown = matches;
        m_found->setText(FoundText(found, matches));
    }
    // Folders too deep are left to the end text: a search that is not deep has only those.
    const QString skipped =
        QString::fromStdString(search::SkippedSummary(m_progress.Counts(), false));
    if (skipped != m_skipped->text()) {
        m_skipped->setText(skipped);
        m_skipped->setVisible(!skipped.isEmpty());
    }
}

void CSearchingDlg::Finish()
{
    m_finished = true;
    m_statusTimer->stop();
    hide();
    // Destroyed by the event loop after this method has returned, not from inside it.
    deleteLater();
}

} // namespace results
