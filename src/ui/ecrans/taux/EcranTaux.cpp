/*
 * Shows the stored exchange rate and sends a newly typed one to the server. retranslate reads the
 * stored rate, the connection, the rights and the company's settings, fills the card and the entry
 * from them, and keeps the currency pair it displayed. A click hands that pair to enregistrer,
 * which checks the number, sends it, waits for a synchronisation and redraws. m_occupe links the
 * two: enregistrer guards itself with it, and retranslate turns it into the state of the button.
 */
#include "ui/ecrans/taux/EcranTaux.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <optional>

#include "domaine/Decimal.h"
#include "domaine/Format.h"
#include "donnees/api/ClientApi.h"
#include "donnees/session/Session.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"

namespace
{

// Falls back to the default when the key is absent, holds something other than a string, or holds
// an empty one. The type is tested before get, which would throw on a number or a null.
QString devise(const nlohmann::ordered_json &entreprise, const char *cle, const QString &defaut)
{
    const auto it = entreprise.find(cle);
    if (it == entreprise.end() || !it->is_string() || it->get<std::string>().empty())
        return defaut;
    return QString::fromStdString(it->get<std::string>());
}

}

EcranTaux::EcranTaux(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_ligneTaux(new QLabel(this))
    , m_saisiLe(new QLabel(this))
    , m_saisie(new QWidget(this))
    , m_champ(new ChampTexte(QStringLiteral("nouveauTaux"), QStringLiteral("currency_exchange"), m_saisie))
    , m_bouton(new Bouton(Bouton::Style::Plein, QString(), m_saisie))
{
    setObjectName(QStringLiteral("EcranTaux"));
    m_ligneTaux->setObjectName(QStringLiteral("ligneTaux"));
    m_ligneTaux->setWordWrap(true);
    m_saisiLe->setObjectName(QStringLiteral("saisiLe"));
    m_saisiLe->setForegroundRole(QPalette::PlaceholderText);
    m_saisie->setObjectName(QStringLiteral("saisie"));
    m_bouton->setObjectName(QStringLiteral("enregistrer"));
    m_champ->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *carte = new Carte(this);
    carte->setObjectName(QStringLiteral("carteTaux"));
    carte->colonne()->setSpacing(8);
    carte->ajouter(m_ligneTaux);
    carte->ajouter(m_saisiLe);

    auto *saisie = new QVBoxLayout(m_saisie);
    saisie->setContentsMargins(0, 0, 0, 0);
    saisie->setSpacing(12);
    saisie->addWidget(m_champ);
    saisie->addWidget(m_bouton);

    ajouter(carte);
    ajouter(m_saisie);

    // The currencies of the last redraw: the ones the user saw in the field's label.
    connect(m_bouton, &Bouton::clicked, this, [this] { enregistrer(m_deviseBase, m_deviseCotee); });
    // The stored rate, the connection and the rights are all read by retranslate, so a change in
    // one of them has to bring a redraw; otherwise the card would keep an old rate and the button
    // an old state.
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{ &fournisseurs.tauxLocalProvider(),
             &fournisseurs.connecteProvider(),
             &fournisseurs.droitsProvider(),
             &fournisseurs.rafraichirProvider() })
        connect(source, &SignalChangement::change, this, &EcranTaux::rafraichir);
}

EcranTaux::~EcranTaux() = default;

bool EcranTaux::occupe() const
{
    return m_occupe;
}

void EcranTaux::retranslate(const L &l)
{
    Fournisseurs &f = m_fournisseurs;
    // As long as a source has no value, the fallbacks are the restrictive ones: no rate, not
    // connected, no rights, hence no entry.
    const std::optional<TauxLocal> taux = f.tauxLocalProvider().valeurOu(std::nullopt);
    const bool connecte = f.connecteProvider().valeurOu(false);
    const bool peutSaisir = f.droitsProvider().valeurOu({}).contains(QStringLiteral("gerer_taux"));
    const auto &entreprise = f.sessionProvider().entreprise();
    // The pair of the stored rate wins over the company's settings. With no stored rate and
    // neither setting filled in, the label below ends in "(1 USD = … CDF)".
    m_deviseBase = taux ? taux->taux.deviseBase() : devise(entreprise, "devise_secondaire", QStringLiteral("USD"));
    m_deviseCotee = taux ? taux->taux.deviseCotee() : devise(entreprise, "devise_principale", QStringLiteral("CDF"));

    definirTitre(l.t(texteTauxDuJour));
    if (taux) {
        m_ligneTaux->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
        m_ligneTaux->setText(QStringLiteral("1 ") + m_deviseBase + QStringLiteral(" = ")
            + Format::quantite(taux->taux.taux().texte()) + u' ' + m_deviseCotee);
    } else {
        m_ligneTaux->setFont(police(font(), Typo::Corps));
        m_ligneTaux->setText(l.t(texteAucunTaux));
    }
    // A rate may come without its time of entry; the line is then hidden, since its text is left
    // as it was.
    m_saisiLe->setVisible(taux && taux->saisiLe);
    if (taux && taux->saisiLe)
        m_saisiLe->setText(l.t(u"Saisi le ", u"Entered on ", u"Kiliwekwa ")
            + taux->saisiLe->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));

    // A missing right hides the whole entry, while a missing connection only disables it and lets
    // the button say why.
    m_saisie->setVisible(peutSaisir);
    m_champ->definirLibelle(l.t(u"Nouveau taux", u"New rate", u"Kiwango kipya") + QStringLiteral(" (1 ") + m_deviseBase
        + QStringLiteral(" = … ") + m_deviseCotee + u')');
    m_champ->setEnabled(connecte);
    m_bouton->setText(connecte ? l.t(TexteCommun::enregistrer) : l.t(TexteCommun::disponibleEnLigne));
    m_bouton->definirIcone(connecte ? QStringLiteral("check") : QStringLiteral("cloud_off"));
    m_bouton->definirOccupe(m_occupe);
    m_bouton->setEnabled(connecte && !m_occupe);
}

QCoro::Task<> EcranTaux::enregistrer(QString deviseBase, QString deviseCotee)
{
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    // A decimal comma is accepted: " 2800,5 " is read as "2800.5". Text that is not a number, zero
    // and negative values end here without a message.
    const std::optional<Decimal> taux = Decimal::lire(m_champ->texte().replace(u',', u'.').trimmed());
    if (!taux || taux->signe() <= 0)
        co_return;
    QPointer<EcranTaux> moi(this);
    // Taken before the wait because the synchronisation below starts before the check on moi: by
    // then m_fournisseurs may have gone with the screen.
    Fournisseurs &fournisseurs = m_fournisseurs;
    // Redraws at once so that the button shows the sending and refuses a second click.
    rafraichir();

    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> appel =
            fournisseurs.apiProvider().saisirTaux(std::move(deviseBase), std::move(deviseCotee), taux->texte());
        co_await std::move(appel);
    } catch (...) {
        // Nothing may leave a task started from a tap; the unexpected is logged by messageErreur.
        erreur = std::current_exception();
    }
    if (!erreur) {
        // The store, and this screen's card with it, gets the new rate from the server. A closed session takes the
        // application back to the login screen, and this screen with it.
        QCoro::Task<BilanSync> synchro = fournisseurs.phaseProvider().synchroniser();
        co_await std::move(synchro);
    }
    // The screen may have closed while the rate was sent: it then touches nothing of its own.
    if (!moi)
        co_return;
    // After a failure the typed rate stays in the field, ready to be sent again; only a success
    // empties it.
    if (erreur) {
        if (Navigateur *navigateur = Navigateur::de(this))
            navigateur->montrerMessage(messageErreur(erreur, {}, "Taux du jour"));
    } else {
        m_champ->definirTexte(QString());
    }
    // Released before the redraw, which reads m_occupe; in the other order the button would stay
    // busy.
    action.liberer();
    rafraichir();
}
