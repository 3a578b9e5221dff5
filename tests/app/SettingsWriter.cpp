// A program that uses the settings file as a window does, for the test of several processes
// saving it at once: it reads the store, says "read" on standard output, waits until the file
// named GO exists, then puts ENTRY first in the Search Text list and saves.
//   settings_writer INI GO ENTRY
#include "app/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const app::SettingsStore store(QString::fromLocal8Bit(argv[1]));
    app::SettingsRecord record;
    store.Read(record);
    std::puts("read");
    std::fflush(stdout);
    while (!QFile::exists(QString::fromLocal8Bit(argv[2])))
        QThread::msleep(1);
    record.searches.prepend(QString::fromLocal8Bit(argv[3]));
    return store.Write(record) ? 0 : 1;
}
