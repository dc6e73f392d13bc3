#include "ui/widgets/CadreFeuille.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "ui/Navigateur.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"

namespace
{
constexpr int hautPoignee = 20;

// The sheet's scroll area, whose size hint follows its content: QScrollArea keeps the hint its content had when
// first asked and tells nobody when the content grows, so a sheet whose lines arrive after it opened stayed as
// short as its empty start.
class DefilementFeuille final : public QScrollArea
{
public:
    explicit DefilementFeuille(QWidget *parent)
        : QScrollArea(parent)
    {
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QWidget *contenu = widget();
        if (!contenu || !widgetResizable())
            return QScrollArea::sizeHint();
        const int cadre = 2 * frameWidth();
        // Unbounded: the overlay gives the sheet at most most of the window, past which it scrolls. Qt's own bound
        // (24 lines) made a form scroll in a third of a tall window.
        return contenu->sizeHint() + QSize(cadre, cadre);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // The content's layout changed: the layouts above, up to the overlay that sizes the sheet, ask again.
        if (objet == widget() && evenement->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(objet, evenement);
    }
};
}

CadreFeuille::CadreFeuille(const QString &titre, QWidget *contenu, QWidget *parent)
    : Traduisible(parent)
    , m_titre(new QLabel(titre, this))
    , m_sousTitre(new QLabel(this))
    , m_fermer(new QToolButton(this))
    , m_defilement(new DefilementFeuille(this))
    , m_contenu(contenu)
    , m_colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("cadreFeuille"));
    m_titre->setObjectName(QStringLiteral("titreFeuille"));
    m_fermer->setObjectName(QStringLiteral("fermer"));
    m_titre->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_titre->setWordWrap(true);
    m_sousTitre->setObjectName(QStringLiteral("sousTitreFeuille"));
    m_sousTitre->setForegroundRole(QPalette::PlaceholderText);
    m_sousTitre->hide();
    m_fermer->setAutoRaise(true);
    m_fermer->setIconSize(QSize(22, 22));
    m_fermer->setCursor(Qt::PointingHandCursor);
    m_defilement->setWidgetResizable(true);
    m_defilement->setFrameShape(QFrame::NoFrame);
    m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (contenu)
        m_defilement->setWidget(contenu);
    auto *titres = new QVBoxLayout;
    titres->setSpacing(0);
    titres->addWidget(m_titre);
    titres->addWidget(m_sousTitre);
    m_entete = new QHBoxLayout;
    m_entete->setSpacing(Espace::s);
    m_entete->addLayout(titres, 1);
    m_entete->addWidget(m_fermer, 0, Qt::AlignTop);
    m_colonne->setContentsMargins(Espace::l, hautPoignee, Espace::l, Espace::l);
    m_colonne->setSpacing(Espace::m);
    m_colonne->addLayout(m_entete);
    m_colonne->addWidget(m_defilement, 1);
    connect(m_fermer, &QToolButton::clicked, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    restyler();
}

CadreFeuille::~CadreFeuille() = default;

void CadreFeuille::definirTitre(const QString &titre)
{
    m_titre->setText(titre);
}

void CadreFeuille::definirSousTitre(const QString &sousTitre)
{
    m_sousTitre->setText(sousTitre);
    m_sousTitre->setVisible(!sousTitre.isEmpty());
}

void CadreFeuille::ajouterAction(QWidget *action)
{
    action->setParent(this);
    m_entete->insertWidget(m_entete->indexOf(m_fermer), action, 0, Qt::AlignTop);
}

void CadreFeuille::definirPied(QWidget *pied)
{
    delete m_pied;
    m_pied = pied;
    if (pied) {
        pied->setParent(this);
        m_colonne->addWidget(pied);
    }
}

QLabel *CadreFeuille::titre() const
{
    return m_titre;
}

QLabel *CadreFeuille::sousTitre() const
{
    return m_sousTitre;
}

QWidget *CadreFeuille::contenu() const
{
    return m_contenu;
}

QWidget *CadreFeuille::pied() const
{
    return m_pied;
}

QToolButton *CadreFeuille::fermer() const
{
    return m_fermer;
}

void CadreFeuille::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    Traduisible::changeEvent(evenement);
}

void CadreFeuille::retranslate(const L &)
{
    nommerFermer();
}

void CadreFeuille::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    nommerFermer();
}

void CadreFeuille::nommerFermer()
{
    const L *l = L::chercher(this);
    const QString actuel = m_fermer->accessibleName();
    if (!l || !(actuel.isEmpty() || actuel == m_nomFermerParDefaut))
        return;
    m_nomFermerParDefaut = l->t(u"Fermer", u"Close", u"Funga");
    libellerBoutonIcone(m_fermer, m_nomFermerParDefaut);
}

void CadreFeuille::paintEvent(QPaintEvent *)
{
    // The grab handle: a short rounded bar centred at the top.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeCourant().contour);
    p.drawRoundedRect(QRectF(width() / 2.0 - 16, 6, 32, 4), 2, 2);
}

void CadreFeuille::restyler()
{
    m_fermer->setIcon(Icones::icone(u"close", 22, themeCourant().texteSecondaire));
}
