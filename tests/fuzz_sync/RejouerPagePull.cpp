// Replays pulled pages through the fuzz harness once each: the seed corpus in every test run, or a fuzzer's finding.
// Usage: tests_fuzz_sync <file or folder>... ; fails when no page was read. A finding crashes or aborts the program.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "HarnaisPagePull.h"

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList fichiers;
    for (const QString &argument : application.arguments().mid(1)) {
        const QFileInfo info(argument);
        if (!info.isDir()) {
            fichiers.append(argument);
            continue;
        }
        const QDir dossier(argument);
        for (const QString &nom : dossier.entryList(QDir::Files, QDir::Name))
            fichiers.append(dossier.filePath(nom));
    }
    HarnaisPagePull harnais;
    int pages = 0;
    std::size_t changements = 0;
    for (const QString &chemin : std::as_const(fichiers)) {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Illisible : %s\n", qPrintable(chemin));
            return 1;
        }
        const QByteArray octets = fichier.readAll();
        const std::size_t n = harnais.appliquer(
            reinterpret_cast<const std::uint8_t *>(octets.constData()), static_cast<std::size_t>(octets.size()));
        std::printf("%s : %zu changements\n", qPrintable(QFileInfo(chemin).fileName()), n);
        changements += n;
        ++pages;
    }
    std::printf("%d pages, %zu changements rejoués\n", pages, changements);
    return pages > 0 && changements > 0 ? 0 : 1;
}
