#include "ui/ecrans/acces/EcranCoffreIndisponible.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "ui/widgets/EtatVide.h"

EcranCoffreIndisponible::EcranCoffreIndisponible(Etat etat, QWidget *parent)
    : Traduisible(parent)
    , m_etat(etat)
    , m_vue(new EtatVide(QStringLiteral("lock"), this))
{
    setObjectName(QStringLiteral("coffreIndisponible"));
    m_vue->message()->setTextFormat(Qt::PlainText);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(m_vue);
}

EcranCoffreIndisponible::~EcranCoffreIndisponible() = default;

EcranCoffreIndisponible::Etat EcranCoffreIndisponible::etat() const
{
    return m_etat;
}

void EcranCoffreIndisponible::definirEtat(Etat etat)
{
    m_etat = etat;
    rafraichir();
}

void EcranCoffreIndisponible::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QWidget::showEvent(evenement);
}

void EcranCoffreIndisponible::retranslate(const L &l)
{
    if (m_etat == Etat::Attente) {
        m_vue->definir(l.t(u"En attente du trousseau du système",
                           u"Waiting for the system's secret store",
                           u"Inasubiri hifadhi ya siri ya mfumo"),
            l.t(u"Zendaro garde votre session dans le trousseau du système pour la protéger, et le trousseau n'a "
                u"pas encore répondu. S'il vous demande de le déverrouiller, faites-le : Zendaro continuera.",
                u"Zendaro keeps your session in the system's secret store to protect it, and the store has not "
                u"answered yet. If it asks you to unlock it, do so: Zendaro will go on.",
                u"Zendaro huhifadhi kipindi chako kwenye hifadhi ya siri ya mfumo ili kukilinda, na hifadhi hiyo "
                u"bado haijajibu. Ikikuomba kuifungua, fanya hivyo: Zendaro itaendelea."));
        return;
    }
    m_vue->definir(l.t(u"Trousseau du système indisponible",
                       u"System secret store unavailable",
                       u"Hifadhi ya siri ya mfumo haipatikani"),
#ifdef Q_OS_WIN
        l.t(u"Zendaro garde votre session dans le Gestionnaire d'identification de Windows pour la protéger, et "
            u"n'a pas pu l'ouvrir. Vérifiez que le service « Gestionnaire d'identification » est démarré, puis "
            u"relancez Zendaro. Rien n'a été effacé.",
            u"Zendaro keeps your session in the Windows Credential Manager to protect it, and could not open it. "
            u"Check that the \"Credential Manager\" service is running, then start Zendaro again. Nothing was "
            u"erased.",
            u"Zendaro huhifadhi kipindi chako kwenye Credential Manager ya Windows ili kukilinda, na haikuweza "
            u"kuifungua. Hakikisha huduma ya \"Credential Manager\" inaendeshwa, kisha uanzishe Zendaro tena. "
            u"Hakuna kilichofutwa.")
#else
        l.t(u"Zendaro garde votre session dans le trousseau du système pour la protéger, et n'a pas pu l'ouvrir. "
            u"Activez-le : ouvrez une session de bureau qui en fournit un (GNOME Keyring ou KWallet) et "
            u"déverrouillez-le, puis relancez Zendaro. Rien n'a été effacé.",
            u"Zendaro keeps your session in the system's secret store to protect it, and could not open it. Enable "
            u"it: sign in to a desktop session that provides one (GNOME Keyring or KWallet) and unlock it, then "
            u"start Zendaro again. Nothing was erased.",
            u"Zendaro huhifadhi kipindi chako kwenye hifadhi ya siri ya mfumo ili kukilinda, na haikuweza "
            u"kuifungua. Iwashe: ingia kwenye kipindi cha eneo-kazi chenye hifadhi hiyo (GNOME Keyring au KWallet) "
            u"na uifungue, kisha uanzishe Zendaro tena. Hakuna kilichofutwa.")
#endif
    );
}
