#pragma once

#include "document/Doc.h"
#include "viewer/FileView.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

// A file view of 400 × 300 pixels with line numbers, shown, on a document of its own; the
// files it opens are made in a temporary folder.
class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_view.SetDocument(&m_doc);
        m_view.resize(400, 300);
        m_view.SetDisplayOptions({.lineNumbers = true, .header = true, .leftMargin = 0.5f});
        m_view.show();
    }

    // Opens a file of `count` lines "line N" (LF ends) through the document.
    void OpenLines(int count)
    {
        std::string bytes;
        for (int i = 1; i <= count; ++i)
            bytes += "line " + std::to_string(i) + "\n";
        Open(bytes);
    }

    void Open(const std::string& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("file.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        m_doc.OnOpenDocument({QFile::encodeName(path).toStdString(), 8});
    }

    void DragThumbTo(int position)
    {
        m_view.verticalScrollBar()->setSliderDown(true);
        m_view.verticalScrollBar()->setSliderPosition(position);
        m_view.verticalScrollBar()->setSliderDown(false);
    }

    QTemporaryDir m_dir;
    document::CDoc m_doc;
    viewer::CFileView m_view;
};
