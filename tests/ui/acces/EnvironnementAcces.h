#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "BancEcran.h"
#include "BaseTemporaire.h"
#include "HorlogeFactice.h"
#include "ServeurLocal.h"
#include "config.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/session/Session.h"
#include "l10n/PorteeL.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ChargeurImages.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "plateforme/gui/OuvreurUrlFactice.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/acces/FabriqueAcces.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/racine/OrvaneStockApp.h"

// A vault whose chosen operations fail a given number of times, then work again.
class CoffreCapricieux final : public CoffreSecurise
{
public:
    CoffreCapricieux() = default;
    ~CoffreCapricieux() override = default;
    Q_DISABLE_COPY_MOVE(CoffreCapricieux)

    QCoro::Task<std::optional<QString>> lire(QString cle) override
    {
        verifier(u"lire:" + cle);
        return m_memoire.lire(std::move(cle));
    }
    QCoro::Task<> ecrire(QString cle, QString valeur) override
    {
        verifier(u"ecrire:" + cle);
        return m_memoire.ecrire(std::move(cle), std::move(valeur));
    }
    QCoro::Task<> supprimer(QString cle) override
    {
        verifier(u"supprimer:" + cle);
        return m_memoire.supprimer(std::move(cle));
    }

    void echouer(const QString &operation, int fois)
    {
        m_echecs[operation] = fois;
    }
    [[nodiscard]] const QMap<QString, QString> &valeurs() const
    {
        return m_memoire.valeurs();
    }
    void poser(const QString &cle, const QString &valeur)
    {
        m_memoire.poser(cle, valeur);
    }

private:
    void verifier(const QString &operation)
    {
        auto reste = m_echecs.find(operation);
        if (reste != m_echecs.end() && *reste > 0) {
            --*reste;
            throw ErreurCoffre(u"Coffre : opération impossible (" + operation + u")");
        }
    }

    CoffreMemoire m_memoire;
    QMap<QString, int> m_echecs;
};

// The whole application from its root view, with the access screens, on the screen bench: a temporary database, a
// vault that fails on demand and the local company server on loopback HTTP.
class EnvironnementAcces : public TestEcran
{
protected:
    void SetUp() override
    {
        m_coffre = &avecCoffre(std::make_unique<CoffreCapricieux>());
        m_session = &session();
        // The schema exists before a test writes raw rows.
        attendre(base().lireMeta(QStringLiteral("neant")));
    }

    void TearDown() override
    {
        // The bench waits for the requests nobody awaits (the login's domain refresh) before the registry goes.
        fermerFenetre();
        OrvaneStockApp::definirFabriqueEcran(nullptr);
    }

    // Starts the application in a phase; the vault may be prepared before.
    void demarrer(Phase depart = Phase::connexion)
    {
        for (auto it = m_cles.cbegin(); it != m_cles.cend(); ++it)
            m_coffre->poser(it.key(), it.value());
        attendre(m_session->charger());
        // The first synchronisation is the real engine's, against the local server.
        surcharges().phaseDepart = depart;
        m_fournisseurs = &fournisseurs();
        OrvaneStockApp::definirFabriqueEcran(fabriqueAcces());
        m_racine = &application();
        m_racine->resize(440, 1100);
        m_racine->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_racine));
    }

    // A stored session as a previous login leaves it (token, code, user map).
    void sessionStockee(const QString &utilisateurJson = QStringLiteral("{\"id\":\"u1\",\"langue\":\"fr\"}"))
    {
        m_cles.insert(QStringLiteral("code"), QString::fromLatin1(Demo::code));
        m_cles.insert(QStringLiteral("jeton"), QString::fromLatin1(Demo::proprietaireJeton));
        m_cles.insert(QStringLiteral("prefixe"), QStringLiteral("V1"));
        m_cles.insert(QStringLiteral("utilisateur"), utilisateurJson);
        m_cles.insert(QStringLiteral("entreprise"), QStringLiteral("{}"));
    }

    template <class W = QWidget> W *trouver(const QString &nom) const
    {
        auto *w = m_racine->navigateur()->pageCourante()->findChild<W *>(nom);
        if (!w && m_racine->navigateur()->pageCourante()->objectName() == nom)
            w = qobject_cast<W *>(m_racine->navigateur()->pageCourante());
        return w;
    }
    QLineEdit *champ(const QString &nom) const
    {
        return trouver<QLineEdit>(nom);
    }
    [[nodiscard]] Phase phase() const
    {
        return m_fournisseurs->phaseProvider().phase();
    }
    [[nodiscard]] QString message() const
    {
        auto *m = trouver<QLabel>(QStringLiteral("message"));
        return m && m->isVisible() ? m->text() : QString();
    }

    static void cliquer(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static bool attendre(const std::function<bool()> &condition, int ms = 5000)
    {
        return QTest::qWaitFor(condition, ms);
    }
    template <class T> static T attendre(QCoro::Task<T> &&tache)
    {
        return ::attendre(std::move(tache));
    }

    // A pending outbox operation, written as the local writer would leave it.
    void operationEnAttente(int numero, const QString &statut = QStringLiteral("en_attente"))
    {
        (void)BaseTemporaire::brut(cheminBase(),
            QStringLiteral("INSERT INTO operations(id, type, payload, cree_le, statut, essais) VALUES("
                           "'op-%1', 'client.creer', '{}', 0, '%2', 0)")
                .arg(numero)
                .arg(statut));
    }
    void metaBrute(const QString &cle, const QString &valeur)
    {
        (void)BaseTemporaire::brut(cheminBase(),
            QStringLiteral("INSERT OR REPLACE INTO meta(cle, valeur) VALUES('%1', '%2')").arg(cle, valeur));
    }
    [[nodiscard]] std::optional<QString> meta(const QString &cle)
    {
        return attendre(base().lireMeta(cle));
    }
    [[nodiscard]] QString valeurBrute(const QString &sql) const
    {
        const auto lignes = brut(sql);
        return lignes.empty() ? QString() : lignes.front().front();
    }

    [[nodiscard]] std::size_t requetes(const char *methode, const char *chemin) const
    {
        return m_serveur.requetes(methode, chemin).size();
    }

    ServeurLocal &m_serveur = avecServeurLocal();
    // The screens' clock: the look request's delay passes only when a test moves it.
    HorlogeFactice *const m_horloge = &horloge();
    OuvreurUrlFactice *const m_ouvreur = &ouvreur();
    QMap<QString, QString> m_cles;
    CoffreCapricieux *m_coffre = nullptr;
    Session *m_session = nullptr;
    Fournisseurs *m_fournisseurs = nullptr;
    OrvaneStockApp *m_racine = nullptr;
};
