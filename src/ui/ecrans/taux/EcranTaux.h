#pragma once

#include <QCoroTask>

#include "l10n/L.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class ChampTexte;
class Fournisseurs;
class QLabel;

// The rate of the day held on the device and, for a user with the right "gerer_taux" while connected, the entry of
// a new one: sent to the server, then a synchronisation brings it back into the store, which this screen follows.
// It writes nothing locally. UI thread.
class EcranTaux final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranTaux)

public:
    explicit EcranTaux(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranTaux() override;

    [[nodiscard]] bool occupe() const;

    // "Enregistrer": the typed rate between these currencies. Nothing when it is not a number above 0 or while a
    // rate is being sent.
    QCoro::Task<> enregistrer(QString deviseBase, QString deviseCotee);

protected:
    void retranslate(const L &l) override;

private:
    Fournisseurs &m_fournisseurs;
    QLabel *const m_ligneTaux;
    QLabel *const m_saisiLe;
    QWidget *const m_saisie;
    ChampTexte *const m_champ;
    Bouton *const m_bouton;
    QString m_deviseBase;
    QString m_deviseCotee;
    bool m_occupe = false;
};

// The screen's title, which the "Plus" page shows on its entry, and the line shown without a stored rate.
constexpr Texte texteTauxDuJour{ u"Taux du jour", u"Today's rate", u"Kiwango cha leo" };
constexpr Texte texteAucunTaux{ u"Aucun taux du jour : synchronisez d'abord.",
    u"No rate for today: sync first.",
    u"Hakuna kiwango cha leo: sawazisha kwanza." };
