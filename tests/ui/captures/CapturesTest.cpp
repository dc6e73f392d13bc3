#include <QAbstractScrollArea>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "Constats.h"
#include "Elisions.h"
#include "Exceptions.h"
#include "Releve.h"
#include "Scenes.h"

using namespace Qt::StringLiterals;

namespace
{

using Cas = std::tuple<std::size_t, const char *, int>;

// Each screen in each language at each width, opened as a user opens it, checked as drawn: nothing reaches past the
// window or sideways, every dialog shows its title, no text is cut unless the screen cuts it on purpose. With
// ZENDARO_CAPTURES_DIR set to a folder, the window is also written there as <scene>_<language>_<width>.png.
class Captures : public ::testing::TestWithParam<Cas>
{
};

TEST_P(Captures, RienNeDepasseNiNEstCoupe)
{
    const auto [indice, langue, largeur] = GetParam();
    const Scene &scene = scenes().at(indice);
    elisions::effacer();
    Parcours parcours(QString::fromLatin1(langue), largeur, scene.depart);
    QWidget &fenetre = parcours.fenetre();
    const QString dossier = qEnvironmentVariable("ZENDARO_CAPTURES_DIR");
    const QString nom = u"%1_%2_%3"_s.arg(QLatin1String(scene.nom), QLatin1String(langue)).arg(largeur);
    try {
        scene.ouvrir(parcours);
        parcours.stabiliser();
    } catch (const std::exception &e) {
        // Where the way to the screen stopped, for whoever reads the failure.
        if (!dossier.isEmpty() && QDir().mkpath(dossier))
            (void)fenetre.grab().save(QDir(dossier).filePath(nom + u"_echec.png"_s));
        FAIL() << e.what();
    }
    QList<Constat> constats;
    const auto verifier = [&](const QString &suffixe) {
        const QList<TexteDessine> textes = releverTextes(&fenetre);
        for (const Constat &c : constater(&fenetre, textes, elisions::relevees(), permis())) {
            // A title that scrolled away with the page is not missing.
            if (!suffixe.isEmpty() && c.genre == Faute::sansTitre)
                continue;
            if (std::none_of(
                    constats.begin(), constats.end(), [&](const Constat &d) { return d.texte() == c.texte(); }))
                constats.append(c);
        }
        if (!dossier.isEmpty()) {
            QDir().mkpath(dossier);
            EXPECT_TRUE(fenetre.grab().save(QDir(dossier).filePath(nom + suffixe + u".png"_s)));
        }
    };
    verifier(QString());
    // What lies below the fold of long pages and lists is drawn and checked too.
    bool defile = false;
    for (QAbstractScrollArea *zone : fenetre.findChildren<QAbstractScrollArea *>()) {
        if (zone->isVisibleTo(&fenetre) && zone->verticalScrollBar()->maximum() > 0) {
            zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
            defile = true;
        }
    }
    if (defile) {
        parcours.stabiliser();
        verifier(u"_bas"_s);
    }

    QStringList connus;
    QList<const DefautConnu *> vus;
    for (const Constat &c : constats) {
        const DefautConnu *defaut = nullptr;
        for (const DefautConnu &d : defautsConnus()) {
            if (couvre(d, scene.nom, langue, largeur) && d.genre == c.genre
                && c.texte().contains(QString::fromUtf8(d.cible))) {
                defaut = &d;
                break;
            }
        }
        if (defaut) {
            connus.append(c.texte() + u"  [connu : "_s + QString::fromUtf8(defaut->pourquoi) + u']');
            vus.append(defaut);
        } else {
            ADD_FAILURE() << c.texte().toStdString();
        }
    }
    // A mended fault fails its case until its entry goes, so that the list says what is still open.
    for (const DefautConnu &d : defautsConnus()) {
        if (couvre(d, scene.nom, langue, largeur) && !vus.contains(&d))
            ADD_FAILURE() << "Known fault no longer seen here, remove its entry from the known faults: " << d.pourquoi;
    }
    if (!connus.isEmpty() && !HasFailure())
        GTEST_SKIP() << connus.join(u'\n').toStdString();
}

std::vector<std::size_t> indices()
{
    std::vector<std::size_t> v(scenes().size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = i;
    return v;
}

INSTANTIATE_TEST_SUITE_P(Ecrans,
    Captures,
    ::testing::Combine(
        ::testing::ValuesIn(indices()), ::testing::Values("fr", "en", "sw"), ::testing::Values(380, 1366)),
    [](const ::testing::TestParamInfo<Cas> &info) {
        return std::string(scenes().at(std::get<0>(info.param)).nom) + '_' + std::get<1>(info.param) + '_'
            + std::to_string(std::get<2>(info.param));
    });

}
