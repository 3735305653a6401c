// The program entry: start-up, then the message loop until the login form closes.
#include "app/program/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    kelb::Program program(app);
    if (!program.start()) return 1;
    return program.run();
}
