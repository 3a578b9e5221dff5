/*
 * Runs the print preview: one PreviewPage in a scroll area, with a tool bar above it. Page turns
 * go through ShowPage and scale changes through SetZoom or Fit, and these finish with UpdateState,
 * which brings the buttons, page box and zoom label into line. While m_fitting is set, showing or
 * resizing the window fits the page anew; choosing a zoom step clears it. Printing is left to
 * whoever is connected to printRequested.
 */
#include "viewer/PrintPreviewDialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace viewer {

namespace {

struct ActionText {
    PrintPreviewDialog::Command command;
    const char* text;
    QKeySequence keys;
};

// The rows must stand in the order of the Command values: MakeActions appends one action per row,
// and Action uses the command's value as the index.
const ActionText kActionTexts[] = {
    {PrintPreviewDialog::Command::Print, "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)},
    {PrintPreviewDialog::Command::FirstPage, "F&irst Page", QKeySequence(Qt::CTRL | Qt::Key_Home)},
    {PrintPreviewDialog::Command::PreviousPage, "Pre&v Page", QKeySequence(Qt::Key_PageUp)},
    {PrintPreviewDialog::Command::NextPage, "&Next Page", QKeySequence(Qt::Key_PageDown)},
    {PrintPreviewDialog::Command::LastPage, "&Last Page", QKeySequence(Qt::CTRL | Qt::Key_End)},
    {PrintPreviewDialog::Command::ZoomIn, "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
    {PrintPreviewDialog::Command::ZoomOut, "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
    {PrintPreviewDialog::Command::FitPage, "&Fit Page", QKeySequence(Qt::CTRL | Qt::Key_0)},
    {PrintPreviewDialog::Command::Close, "&Close", QKeySequence()},
};

// The wheel angle comes in eighths of a degree, and a notch of a common mouse wheel is 15 degrees.
constexpr int kWheelNotch = 120;

} // namespace

// Both numbers are raised to at least 1: ShowPage clamps to 1 .. m_pageCount, and ScaleOf divides
// by m_resolution. The page widget is built from m_resolution, which therefore has to be declared
// before m_page in the class.
PrintPreviewDialog::PrintPreviewDialog(const QPrinter& printer, int pageCount,
    PreviewPage::PagePainter paintPage, QWidget* parent)
    : QDialog(parent),
      m_pageCount(std::max(1, pageCount)),
      m_resolution(std::max(1, printer.resolution())),
      m_page(new PreviewPage(printer.pageLayout(), m_resolution, std::move(paintPage))),
      m_scroll(new QScrollArea),
      m_pageBox(new QSpinBox),
      m_pageOf(new QLabel),
      m_zoomLabel(new QLabel)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setSizeGripEnabled(true);
    m_scroll->setWidget(m_page);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Wheel events reach the viewport first, so they are caught there, before the scroll area acts
    // on them.
    m_scroll->viewport()->installEventFilter(this);

    // The actions must exist before MakeToolBar and UpdateState look them up.
    MakeActions();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeToolBar());
    layout->addWidget(m_scroll, 1);

    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())
        ->availableGeometry();
    // On a screen with 1920 x 1080 available this gives 900 x 972; one 800 wide gives a width of
    // 720.
    resize(std::min(900, screen.width() * 9 / 10), screen.height() * 9 / 10);
    m_scroll->setFocus();
    UpdateState();
}

void PrintPreviewDialog::MakeActions()
{
    for (const ActionText& entry : kActionTexts) {
        auto* action = new QAction(QString::fromLatin1(entry.text), this);
        action->setShortcut(entry.keys);
        addAction(action);
        m_actions.push_back(action);
    }
    // Qt drops the dots when it derives a button's text from the action's, so the text is set
    // here.
    Action(Command::Print)->setIconText(QStringLiteral("Print..."));
    // A click flips the check mark by itself; UpdateState sets it back to m_fitting, so choosing
    // Fit Page twice leaves it checked.
    Action(Command::FitPage)->setCheckable(true);
    connect(Action(Command::Print), &QAction::triggered, this, &PrintPreviewDialog::printRequested);
    connect(Action(Command::FirstPage), &QAction::triggered, this, [this] { ShowPage(1); });
    connect(Action(Command::PreviousPage), &QAction::triggered, this,
        [this] { ShowPage(CurrentPage() - 1); });
    connect(Action(Command::NextPage), &QAction::triggered, this,
        [this] { ShowPage(CurrentPage() + 1); });
    connect(Action(Command::LastPage), &QAction::triggered, this,
        [this] { ShowPage(m_pageCount); });
    connect(Action(Command::ZoomIn), &QAction::triggered, this, &PrintPreviewDialog::ZoomIn);
    connect(Action(Command::ZoomOut), &QAction::triggered, this, &PrintPreviewDialog::ZoomOut);
    connect(Action(Command::FitPage), &QAction::triggered, this, &PrintPreviewDialog::FitPage);
    connect(Action(Command::Close), &QAction::triggered, this, &QDialog::reject);
}

QWidget* PrintPreviewDialog::MakeToolBar()
{
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(Action(Command::Print));
    bar->addSeparator();
    bar->addAction(Action(Command::FirstPage));
    bar->addAction(Action(Command::PreviousPage));
    m_pageBox->setRange(1, m_pageCount);
    // Typing 12 goes to page 12 once the entry is finished, without showing page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAccessibleName(QStringLiteral("Page"));
    // Connected only after setRange, which moves the box from 0 to 1 and would otherwise call
    // ShowPage while the tool bar is still being built.
    connect(m_pageBox, &QSpinBox::valueChanged, this, &PrintPreviewDialog::ShowPage);
    bar->addWidget(new QLabel(QStringLiteral(" Page ")));
    bar->addWidget(m_pageBox);
    m_pageOf->setText(QStringLiteral(" of %1 ").arg(m_pageCount));
    bar->addWidget(m_pageOf);
    bar->addAction(Action(Command::NextPage));
    bar->addAction(Action(Command::LastPage));
    bar->addSeparator();
    bar->addAction(Action(Command::ZoomIn));
    bar->addAction(Action(Command::ZoomOut));
    bar->addAction(Action(Command::FitPage));
    // Room for four digits is reserved so that the buttons after the label stay put as the
    // percentage changes.
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(
        QStringLiteral(" 0000% ")));
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoomLabel);
    bar->addSeparator();
    bar->addAction(Action(Command::Close));
    return bar;
}

QAction* PrintPreviewDialog::Action(Command command) const
{
    return m_actions[static_cast<std::size_t>(command)];
}

// Takes any number and clamps it, so the previous and next actions need no check of their own. The
// page starts at its top; OnWheel moves to the bottom afterwards when it turns back.
void PrintPreviewDialog::ShowPage(int page)
{
    m_page->SetPage(std::clamp(page, 1, m_pageCount));
    m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->minimum());
    UpdateState();
}

// Goes to the first step above the current percentage, which need not be a step itself after
// fitting: from 63% it is the first one over 63. The search needs kZoomSteps in ascending order.
void PrintPreviewDialog::ZoomIn()
{
    const int* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps),
        m_zoomPercent);
    if (next != std::end(kZoomSteps))
        SetZoom(*next);
}

// The first step not below the current percentage is found, and the one before it is the next
// smaller; at or below the lowest step nothing happens.
void PrintPreviewDialog::ZoomOut()
{
    const int* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps),
        m_zoomPercent);
    if (next != std::begin(kZoomSteps))
        SetZoom(*std::prev(next));
}

// Fitting stays on, following the window's size, until a zoom step is chosen.
void PrintPreviewDialog::FitPage()
{
    m_fitting = true;
    Fit();
}

void PrintPreviewDialog::SetZoom(int percent)
{
    m_fitting = false;
    m_zoomPercent = percent;
    m_page->SetScale(ScaleOf(percent));
    UpdateState();
}

// Scales the sheet to the tighter of width and height, after taking off the border that
// PreviewPage adds on both sides. The page gets the exact scale, the label a whole percentage
// rounded down: a sheet of 4960 x 7016 at 600 dpi in a room of 600 x 800 gets 800 / 7016 = 0.114,
// shown as 71% on a 96 dpi screen. Without room or paper the scale stays as it was.
void PrintPreviewDialog::Fit()
{
    const QSize room = m_scroll->viewport()->size()
        - QSize(2 * PreviewPage::kBorder, 2 * PreviewPage::kBorder);
    const QSize paper = m_page->PaperSize();
    if (room.width() <= 0 || room.height() <= 0 || paper.isEmpty())
        return;
    const double scale = std::min(static_cast<double>(room.width()) / paper.width(),
        static_cast<double>(room.height()) / paper.height());
    m_zoomPercent = std::max(1, static_cast<int>(std::floor(scale / ScaleOf(1.0))));
    m_page->SetScale(scale);
    UpdateState();
}

// Screen pixels per printer pixel, with 100% meaning true size: at 96 dpi on screen and 600 in
// print it is 0.16, so a printed inch of 600 pixels takes 96.
double PrintPreviewDialog::ScaleOf(double percent) const
{
    return percent / 100.0 * logicalDpiX() / m_resolution;
}

void PrintPreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_fitting)
        Fit();
}

void PrintPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_fitting)
        Fit();
}

bool PrintPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A true result keeps the event from the scroll area; false lets it scroll as usual.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel)
        return OnWheel(static_cast<const QWheelEvent&>(*event));
    return QDialog::eventFilter(watched, event);
}

// Ctrl+wheel zooms; the wheel past the top or bottom of the page turns to the page before or
// after it, a page for each whole notch (a touchpad's small steps add up); anything else
// scrolls the page.
bool PrintPreviewDialog::OnWheel(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (delta == 0)
        return false;
    if (event.modifiers() & Qt::ControlModifier) {
        delta > 0 ? ZoomIn() : ZoomOut();
        return true;
    }
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // A page that fits the view whole has its minimum equal to its maximum, so the wheel turns
    // pages in both directions there.
    const bool forward = delta < 0 && bar->value() == bar->maximum() && CurrentPage() < m_pageCount;
    const bool back = delta > 0 && bar->value() == bar->minimum() && CurrentPage() > 1;
    if (!forward && !back) {
        // Ordinary scrolling drops the steps gathered so far, so they cannot add to a later page
        // turn.
        m_wheelRest = 0;
        return false;
    }
    // Three steps of 40 turn the page on the third; the first two are used up without scrolling.
    m_wheelRest += delta;
    if (std::abs(m_wheelRest) < kWheelNotch)
        return true;
    m_wheelRest = 0;
    ShowPage(CurrentPage() + (forward ? 1 : -1));
    // Going back continues from the bottom of the earlier page, so this has to follow ShowPage,
    // which scrolls to the top.
    if (back)
        bar->setValue(bar->maximum());
    return true;
}

void PrintPreviewDialog::UpdateState()
{
    const int page = CurrentPage();
    Action(Command::FirstPage)->setEnabled(page > 1);
    Action(Command::PreviousPage)->setEnabled(page > 1);
    Action(Command::NextPage)->setEnabled(page < m_pageCount);
    Action(Command::LastPage)->setEnabled(page < m_pageCount);
    Action(Command::ZoomIn)->setEnabled(m_zoomPercent < kZoomSteps[std::size(kZoomSteps) - 1]);
    Action(Command::ZoomOut)->setEnabled(m_zoomPercent > kZoomSteps[0]);
    Action(Command::FitPage)->setChecked(m_fitting);
    // Unblocked, setValue would signal the new number to ShowPage, which would run again and
    // scroll to the top once more.
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(page);
    m_zoomLabel->setText(QStringLiteral("%1%").arg(m_zoomPercent));
}

} // namespace viewer
