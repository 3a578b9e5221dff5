/*
 * Lets the user walk the file system by changing the process's current directory at once, with
 * each step rebuilding the lists from it. Opening a folder or choosing a drive takes effect before
 * OK; OK also enters a folder still selected, and Cancel returns to the directory recorded in
 * m_openedAt. Items carry their path as raw bytes beside the label, and it is those bytes that
 * reach ChangeDirectory.
 */
#include "app/files/ChangeDirDlg.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace app {
namespace {

// The combo box stores its data under this same role by default, which is why its calls name no
// role.
constexpr int kPathRole = Qt::UserRole;

// Keeps the name as bytes, because a file name need not be valid text and might not survive a trip
// through QString.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string PathOf(const QVariant& data)
{
    return data.toByteArray().toStdString();
}

bool IsRoot(const std::string& path)
{
    return path == "/";
}

bool IsInside(const std::string& path, const std::string& folder)
{
    // The root needs its own case: its slash is already the last character, so the test below
    // would look at the 'u' of "/usr" and fail.
    if (folder == "/")
        return true;
    // The character after the prefix must be a slash, so "/home/a" contains "/home/a/src" but not
    // "/home/ab".
    return path.compare(0, folder.size(), folder) == 0
        && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The subdirectories of the folder (links to directories included), without hidden names.
std::vector<std::string> Subdirectories(const std::string& folder)
{
    std::vector<std::string> names;
    platform::DirectoryListing listing;
    // A folder that cannot be read gives the same empty list as one without subdirectories.
    if (!listing.Read(folder, true, false))
        return names;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string_view name = listing.Name(i);
        if (name.starts_with('.'))
            continue;
        if (listing.TargetType(i) == platform::FileType::Directory)
            names.emplace_back(name);
    }
    return names;
}

} // namespace

CChangeDirDlg::CChangeDirDlg(QWidget* parent)
    : QDialog(parent), m_currentPath(new QLabel(this)), m_directories(new QListWidget(this)),
      m_drives(new QComboBox(this)), m_openedAt(platform::CurrentDirectory())
{
    setWindowTitle(tr("Change Drive/Directory"));
    m_currentPath->setTextFormat(Qt::PlainText);
    m_currentPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ignoring the width hint keeps a long path from widening the dialog; ShowPath shortens the
    // text to the room there is.
    m_currentPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangeDirDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(ui::FieldLabel(tr("&Directories"), m_directories), 0, 0);
    layout->addWidget(m_currentPath, 1, 0);
    layout->addWidget(m_directories, 2, 0);
    layout->addWidget(ui::FieldLabel(tr("D&rives"), m_drives), 3, 0);
    layout->addWidget(m_drives, 4, 0);
    layout->addWidget(buttons, 0, 1, 5, 1, Qt::AlignTop);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);
    resize(360, 340);

    ListDrives();
    ListDirectories();
    connect(m_directories, &QListWidget::itemDoubleClicked, this, &CChangeDirDlg::OpenDirectory);
    m_directories->installEventFilter(this);
    connect(m_drives, &QComboBox::activated, this, &CChangeDirDlg::SelectDrive);
}

QString CChangeDirDlg::DirectoryLabel(const std::string& name)
{
    return u'[' + ui::OneLineName(name) + u']';
}

QString CChangeDirDlg::DriveLabel(const std::string& path)
{
    return QStringLiteral("[-") + ui::OneLineName(path) + QStringLiteral("-]");
}

// The drive of the current directory is the home folder when the directory lies in it, and
// the root otherwise.
void CChangeDirDlg::ListDrives()
{
    // The root is listed in any case, and a home folder that is the root itself is not added
    // twice.
    std::vector<std::string> drives{"/"};
    if (const std::string home = platform::HomeDirectory(); !IsRoot(home))
        drives.push_back(home);
    std::sort(drives.begin(), drives.end());
    m_drives->clear();
    const std::string current = platform::CurrentDirectory();
    int selected = 0;
    std::size_t longest = 0;
    for (const std::string& drive : drives) {
        m_drives->addItem(DriveLabel(drive), Bytes(drive));
        // The longest drive containing the directory wins. For "/home/a/src", the root matches
        // with length 1 and is then replaced by "/home/a" with length 7.
        if (IsInside(current, drive) && drive.size() >= longest) {
            longest = drive.size();
            selected = m_drives->count() - 1;
        }
    }
    m_drives->setCurrentIndex(selected);
}

void CChangeDirDlg::ListDirectories()
{
    const std::string current = platform::CurrentDirectory();
    std::vector<std::string> names = Subdirectories(current.empty() ? "." : current);
    // Sorts by the decoded text without regard to case, so that "apple" comes before "Zoo", which
    // a byte comparison would reverse.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(ui::FromFileName(a), ui::FromFileName(b),
                                Qt::CaseInsensitive) < 0;
    });

    m_directories->clear();
    if (!IsRoot(current)) {
        auto* parent = new QListWidgetItem(QStringLiteral("[..]"), m_directories);
        parent->setData(kPathRole, QByteArray(".."));
    }
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(DirectoryLabel(name), m_directories);
        // The stored name is relative and is resolved against the current directory when opened,
        // so the list must be rebuilt after every successful change of directory.
        item->setData(kPathRole, Bytes(name));
    }
    // The full path is kept apart from the label's text so that it can be shortened afresh for
    // each new width.
    m_path = ui::OneLineName(current);
    ShowPath();
}

void CChangeDirDlg::ShowPath()
{
    const int width = std::max(m_currentPath->contentsRect().width(), 1);
    // Cuts at the left, since the end of the path names the folder the user is in.
    m_currentPath->setText(m_currentPath->fontMetrics().elidedText(m_path, Qt::ElideLeft, width));
    m_currentPath->setToolTip(m_path);
}

void CChangeDirDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ShowPath();
}

// Enter on a folder enters it, as a double click does; the dialog stays open.
bool CChangeDirDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_directories && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_directories->currentItem()) {
            OpenDirectory(m_directories->currentItem());
            // Consumes the key; passed on, Enter would press the dialog's default button and close
            // it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK takes the folder selected in the list, so that the dialog works from the keyboard.
void CChangeDirDlg::accept()
{
    QListWidgetItem* selected = m_directories->currentItem();
    // An item can be current without being selected, and then OK leaves the directory as it is.
    if (selected && selected->isSelected())
        platform::ChangeDirectory(PathOf(selected->data(kPathRole)));
    QDialog::accept();
}

void CChangeDirDlg::reject()
{
    // The starting directory is empty when it could not be determined, and then there is nowhere
    // to return to.
    if (!m_openedAt.empty())
        platform::ChangeDirectory(m_openedAt);
    QDialog::reject();
}

void CChangeDirDlg::OpenDirectory(QListWidgetItem* item)
{
    // On failure the lists stay, as they still describe the unchanged current directory.
    if (item == nullptr || !platform::ChangeDirectory(PathOf(item->data(kPathRole))))
        return;
    // This clears the list and deletes the item passed in, so the item must not be used
    // afterwards.
    ListDirectories();
}

void CChangeDirDlg::SelectDrive(int index)
{
    if (index < 0 || !platform::ChangeDirectory(PathOf(m_drives->itemData(index))))
        return;
    ListDrives();
    // ListDrives selects by comparing path text. Setting the index again keeps the user's choice
    // even where the resulting directory does not begin with the drive's path, as can happen when
    // the home folder is a link.
    m_drives->setCurrentIndex(index);
    ListDirectories();
}

} // namespace app
