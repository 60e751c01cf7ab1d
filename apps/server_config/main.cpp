#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zerv_Server_Config"));
    std::fprintf(stderr, "Zerv_Server_Config: the server wizard is not built in this version.\n");
    return 0;
}
