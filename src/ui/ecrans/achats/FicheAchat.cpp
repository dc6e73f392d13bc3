/*
 * Shows one purchase in a sheet and lets it be cancelled or edited. FicheAchat keeps its own
 * constant copy of the row: the constructor decides from it which labels are visible, and
 * retranslate fills in titles, amounts and colours, so it can run again at any time.
 * CorrectionAchat hands BlocCorrection the rule and the row's state, then supplies the server
 * calls behind the two actions. Editing waits on the network, during which the sheet may close, so
 * modifier checks its widgets again before it touches them.
 */
#include "ui/ecrans/achats/FicheAchat.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "domaine/Statuts.h"
#include "donnees/api/ClientApi.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/achats/EcranNouvelAchat.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/CadreFeuille.h"

CorrectionAchat::CorrectionAchat(Fournisseurs &fournisseurs, const Achat &achat, QWidget *parent)
    : BlocCorrection(fournisseurs,
        Regle{ .cleModifier = QStringLiteral("modifierAchat"),
            .cleAnnuler = QStringLiteral("annulerAchat"),
            .droit = QStringLiteral("corriger_achats"),
            .heures = 24,
            .annuler = { u"Annuler l'achat", u"Cancel the purchase", u"Ghairi ununuzi" },
            .question = { u"Le stock apporté et la dette au fournisseur seront retirés. L'achat restera visible, "
                          u"marqué « Annulé ».",
                u"The stock it added and the supplier debt will be removed. The purchase stays visible, marked "
                u"« Cancelled ».",
                u"Hifadhi iliyoongezwa na deni la msambazaji vitaondolewa. Ununuzi utaonekana, ukiwa "
                u"« Umeghairiwa »." },
            // The sheet shows the network error's own sentence, as any server error.
            .pasDeConnexion = std::nullopt,
            .action = "Annulation d'achat" },
        parent)
{
    setObjectName(QStringLiteral("correctionAchat"));
    definirPiece(PieceCorrigeable{ achat.id, achat.statut, achat.etat, achat.achetePar, achat.acheteLe });
}

CorrectionAchat::~CorrectionAchat() = default;

QCoro::Task<nlohmann::ordered_json> CorrectionAchat::appelAnnulation(QString id)
{
    // Not a coroutine itself: the API's task goes back as it is, and a failed cancellation
    // surfaces where the caller awaits it.
    return fournisseurs().apiProvider().annulerAchat(std::move(id));
}

bool CorrectionAchat::apresAnnulation()
{
    // The block passes itself, not the sheet, to the navigator. Outside a navigator there is
    // nothing to close, and the result is still true.
    if (Navigateur *navigateur = Navigateur::de(this))
        navigateur->fermer(this);
    return true;
}

QCoro::Task<> CorrectionAchat::modifier()
{
    // A refused action or a block without a piece ends here, before any request is sent.
    ActionOccupee action = occuper();
    if (action.refusee() || !piece())
        co_return;
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    if (!navigateur)
        co_return;
    // The block and the navigator can both be destroyed during the wait; the guarded pointers then
    // read null. The id and the reference to the providers are taken now for the same reason:
    // after the wait, members may be read only once `moi` has been checked.
    QPointer<CorrectionAchat> moi(this);
    Fournisseurs &f = fournisseurs();
    const QString id = piece()->id;
    std::optional<nlohmann::ordered_json> copie;
    // The error is kept rather than handled in the catch, so that success and failure both pass
    // the same check on the widgets first.
    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> appel = f.apiProvider().achat(id);
        copie = co_await std::move(appel);
    } catch (...) {
        erreur = std::current_exception();
    }
    // Closed meanwhile: nothing more.
    if (!moi || !moi->isVisible() || !navigateur)
        co_return;
    // Released while the block is known to exist, before the message or the closing of the sheet.
    action.liberer();
    if (erreur) {
        navigateur->montrerMessage(messageErreur(erreur, QString(), "Lecture d'achat"));
        co_return;
    }
    // From here on only locals are used, since closing the sheet may take this block with it.
    // `copie` holds a value at this point: a failed read has already returned.
    navigateur->fermer(moi);
    auto page = navigateur->pousser(new EcranNouvelAchat(f, std::move(copie)));
    co_await std::move(page);
}

// Members are built in the header's order, which this list relies on: m_contenu comes before the
// labels placed in it, and m_achat before m_correction, which reads the member because the `achat`
// parameter has been moved from by then.
FicheAchat::FicheAchat(Fournisseurs &fournisseurs, Achat achat, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_achat(std::move(achat))
    , m_contenu(new QWidget)
    , m_cadre(new CadreFeuille(QString(), m_contenu, this))
    , m_annule(new QLabel(m_contenu))
    , m_libelleTotal(new QLabel(m_contenu))
    , m_total(new QLabel(m_contenu))
    , m_libelleReste(new QLabel(m_contenu))
    , m_reste(new QLabel(m_contenu))
    , m_correction(new CorrectionAchat(fournisseurs, m_achat, m_contenu))
{
    setObjectName(QStringLiteral("ficheAchat"));
    m_annule->setObjectName(QStringLiteral("achatAnnule"));
    m_total->setObjectName(QStringLiteral("totalAchat"));
    m_reste->setObjectName(QStringLiteral("resteAchat"));
    m_libelleReste->setObjectName(QStringLiteral("libelleResteAchat"));
    m_total->setFont(police(font(), Typo::Corps, QFont::Bold));
    m_reste->setFont(police(font(), Typo::Corps, QFont::Bold));
    for (QLabel *valeur : { m_total, m_reste })
        valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const bool annule = m_achat.statut == statutAchat::annule;
    // A rest of 0 or below hides both the label and its amount, so a fully paid purchase shows the
    // total alone. The row never changes, so this is settled once; retranslate still writes the
    // hidden texts.
    const bool reste = m_achat.resteDuPrincipal > 0;
    m_annule->setVisible(annule);
    m_libelleReste->setVisible(reste);
    m_reste->setVisible(reste);

    auto *rangees = new QGridLayout;
    rangees->setContentsMargins(0, 0, 0, 0);
    rangees->setHorizontalSpacing(Espace::m);
    rangees->setVerticalSpacing(Espace::s);
    rangees->addWidget(m_libelleTotal, 0, 0);
    rangees->addWidget(m_total, 0, 1);
    rangees->addWidget(m_libelleReste, 1, 0);
    rangees->addWidget(m_reste, 1, 1);
    // The amounts' column takes the spare width, which carries the right-aligned figures to the
    // sheet's edge.
    rangees->setColumnStretch(1, 1);
    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_annule);
    colonne->addLayout(rangees);
    colonne->addWidget(m_correction);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);
}

FicheAchat::~FicheAchat() = default;

CorrectionAchat *FicheAchat::correction() const
{
    return m_correction;
}

// A palette change matters because the cancelled label's colour is written into a style sheet,
// which does not follow the palette by itself.
void FicheAchat::changeEvent(QEvent *evenement)
{
    // Placed in its overlay, the sheet finds its language: its texts are set before the overlay measures it.
    if (evenement->type() == QEvent::PaletteChange || evenement->type() == QEvent::ParentChange)
        rafraichir();
    Traduisible::changeEvent(evenement);
}

void FicheAchat::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QWidget::showEvent(evenement);
}

void FicheAchat::retranslate(const L &l)
{
    const QString devise = devisePrincipale(m_fournisseurs.sessionProvider());
    // A purchase without a number yet gets a dash as its title.
    m_cadre->definirTitre(m_achat.numero.value_or(QStringLiteral("—")));
    m_cadre->titre()->setObjectName(QStringLiteral("numeroAchat"));
    m_cadre->titre()->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
    // Converted to the device's time zone: 21:30 UTC reads 00:30 on the next day in a UTC+3 zone.
    m_cadre->definirSousTitre(m_achat.acheteLe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    m_annule->setText(l.t(TexteCommun::annule));
    m_annule->setStyleSheet(QStringLiteral("color: %1;").arg(css(themeCourant().erreur)));
    m_libelleTotal->setText(l.t(TexteCommun::total));
    m_total->setText(montantAffiche(m_achat.totalPrincipal, devise));
    m_libelleReste->setText(l.t(TexteCommun::resteDu));
    m_reste->setText(montantAffiche(m_achat.resteDuPrincipal, devise));
    m_correction->reconstruire();
}
