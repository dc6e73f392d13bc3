#include "l10n/TraductionsQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace
{

QString catalogue(const QString &code)
{
    const QString nom = QStringLiteral("qtbase_") + code + QStringLiteral(".qm");
    // The Windows folder lays Qt out beside the program, where Qt's own path does not lead.
    const QStringList dossiers{ QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations") };
    for (const QString &dossier : dossiers) {
        const QString chemin = QDir(dossier).filePath(nom);
        if (QFileInfo::exists(chemin))
            return chemin;
    }
    return {};
}

}

void TraductionsQt::suivre(const QString &code)
{
    auto *application = QCoreApplication::instance();
    static QPointer<QTranslator> installe;
    static QString codeDemande;
    if (!application || code == codeDemande)
        return;
    codeDemande = code;
    // Removing and installing each post a LanguageChange to every window, which re-labels once more: harmless.
    if (installe) {
        QCoreApplication::removeTranslator(installe);
        delete installe;
    }
    const QString chemin = catalogue(code);
    if (chemin.isEmpty())
        return;
    auto *traducteur = new QTranslator(application);
    if (!traducteur->load(chemin)) {
        qWarning("Catalogue de Qt illisible : %s", qUtf8Printable(chemin));
        delete traducteur;
        return;
    }
    QCoreApplication::installTranslator(traducteur);
    installe = traducteur;
}
