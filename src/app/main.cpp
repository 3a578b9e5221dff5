#include "app/MainApp.h"

int main(int argc, char** argv)
{
    CMainApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
