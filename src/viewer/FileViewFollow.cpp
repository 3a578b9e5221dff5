// Follow: the view keeps the end of a growing file in sight.
#include "viewer/FileView.h"

#include <algorithm>

namespace viewer {

void CFileView::SetFollowing(bool on)
{
    m_following = on;
    if (!on)
        return;
    ScrollToFollow();
    LoadVisibleLines();
    viewport()->update();
    SetVerticalPosition();
}

// On while the last line is in sight: a file that fits the view follows too.
void CFileView::FollowAfterScroll()
{
    m_following = m_firstLine + m_rows >= m_lineCount;
}

// The last line onto the bottom row, unless it is in sight already (the view stays put then).
void CFileView::ScrollToFollow()
{
    m_firstLine = std::max(m_firstLine, std::max<text::LineIndex>(m_lineCount - m_rows, 0));
}

} // namespace viewer
