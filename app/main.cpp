// Ostrivo: creates the application object and runs it.
#include "shell/app.h"

int main(int argc, char** argv) {
    // The help viewer's web engine shares its rendering contexts with the
    // application's; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App app(argc, argv);
    return app.run();
}
