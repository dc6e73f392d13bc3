#include <QLabel>
#include <QTest>

#include "EnvironnementAcces.h"

namespace
{

// Every form of the access screens as a cashier uses it with the keyboard: it opens with the focus in its first
// empty field, Tab goes through the fields in the order they are shown, and Return in the last field submits.
class Clavier;

struct CasClavier {
    const char *nom;
    void (*ouvrir)(Clavier &);
    std::vector<const char *> ordre; // object names the focus visits with Tab, the first one focused at opening
    const char *saisie; // put in each line edit of `ordre` before Return
    const char *dernier; // the field where Return submits
    bool (*soumis)(Clavier &);
};

class Clavier : public EnvironnementAcces, public ::testing::WithParamInterface<CasClavier>
{
public:
    void ouvrirConnexion()
    {
        demarrer(Phase::connexion);
    }
    void ouvrirInscription()
    {
        demarrer(Phase::connexion);
        cliquer(trouver(QStringLiteral("ouvrirInscription")));
        ASSERT_TRUE(attendre([this] {
            QWidget *formulaire = trouver(QStringLiteral("formulaire"));
            return formulaire && formulaire->isVisible();
        }));
    }
    void ouvrirPin()
    {
        sessionStockee();
        demarrer(Phase::creationPin);
    }
    QWidget *focus() const
    {
        return m_racine->focusWidget();
    }
    using EnvironnementAcces::requetes;
    using EnvironnementAcces::trouver;
};

TEST_P(Clavier, FocusTabEtEntree)
{
    const CasClavier &cas = GetParam();
    cas.ouvrir(*this);
    const auto nomDu = [](QWidget *w) {
        return w ? w->objectName().toStdString() : std::string("none");
    };
    ASSERT_TRUE(attendre([&] { return focus() && focus()->objectName() == QLatin1String(cas.ordre.front()); }))
        << nomDu(focus());
    for (std::size_t i = 1; i < cas.ordre.size(); ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(nomDu(focus()), cas.ordre[i]);
    }
    for (const char *nom : cas.ordre) {
        if (auto *champ = trouver<QLineEdit>(QString::fromLatin1(nom)))
            champ->setText(QString::fromLatin1(cas.saisie));
    }
    auto *dernier = trouver<QLineEdit>(QString::fromLatin1(cas.dernier));
    ASSERT_NE(dernier, nullptr);
    dernier->setFocus();
    QTest::keyClick(dernier, Qt::Key_Return);
    EXPECT_TRUE(attendre([&] { return cas.soumis(*this); }));
}

INSTANTIATE_TEST_SUITE_P(Acces,
    Clavier,
    ::testing::Values(CasClavier{ "connexion",
                          [](Clavier &c) { c.ouvrirConnexion(); },
                          { "code", "identifiant", "motDePasse" },
                          "demo",
                          "motDePasse",
                          [](Clavier &c) {
                              return c.requetes("POST", "auth/connexion") >= 1;
                          } },
        CasClavier{ "inscription",
            [](Clavier &c) { c.ouvrirInscription(); },
            { "inscription_code",
                "inscription_nom",
                "inscription_type",
                "inscription_devise_principale",
                "inscription_devise_secondaire",
                "inscription_proprietaire_nom",
                "inscription_proprietaire_email",
                "inscription_proprietaire_identifiant",
                "inscription_proprietaire_mot_de_passe" },
            "",
            "inscription_proprietaire_mot_de_passe",
            // Empty required fields: sending says so under the form.
            [](Clavier &c) {
                auto *message = c.trouver<QLabel>(QStringLiteral("message"));
                return message && message->isVisible() && !message->text().isEmpty();
            } },
        CasClavier{ "pin",
            [](Clavier &c) { c.ouvrirPin(); },
            { "pin", "valider" },
            "",
            // Nothing typed: the PIN is refused with its message.
            "pin",
            [](Clavier &c) {
                auto *message = c.trouver<QLabel>(QStringLiteral("message"));
                return message && message->isVisible();
            } }),
    [](const auto &info) { return std::string(info.param.nom); });

}
