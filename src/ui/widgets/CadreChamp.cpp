/*
 * Draws a frame around an editor supplied by the caller and keeps its border, icon and messages in
 * step with focus, errors and the theme. An event filter on the editor records the focus, and the
 * setters record the error; both then repaint the inner box, which reads that state back from the
 * frame. Colours held in pixmaps and style sheets are rebuilt by restyler(), at construction, on a
 * new icon and on a palette change.
 */
#include "ui/widgets/CadreChamp.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"

// The painted box, parent of the icon, the editor and the suffix. As a nested class it reads the
// frame's private state directly and holds none of its own, so whoever changes that state must
// call update() on it.
class CadreChamp::Boite final : public QWidget
{
public:
    explicit Boite(CadreChamp *champ)
        : QWidget(champ)
        , m_champ(champ)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeEntreprise &t = themeCourant();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor trait = t.bordure;
        // An error outranks the focus for the colour, but not for the width: a focused field in
        // error has a 2 pixel border in the error colour.
        if (m_champ->m_texteErreur)
            trait = t.erreur;
        else if (m_champ->m_focus)
            trait = t.primaireLisible;
        const qreal largeur = m_champ->m_focus ? 2.0 : 1.0;
        // The pen straddles the outline, so the rectangle shrinks by half its width: 1 pixel for a
        // border of 2, 0.5 for a border of 1. Otherwise the outer half would be clipped.
        const qreal d = largeur / 2;
        p.setPen(QPen(trait, largeur));
        p.setBrush(isEnabled() ? t.remplissageChamp : t.fond);
        p.drawRoundedRect(QRectF(rect()).adjusted(d, d, -d, -d), Rayon::champ, Rayon::champ);
    }

private:
    CadreChamp *m_champ;
};

// The editor must not be null. The box has to be created before the icon and the row layout, which
// take it as parent; the order of the fields in the class decides this.
CadreChamp::CadreChamp(QWidget *editeur, const QString &icone, QWidget *parent)
    : QWidget(parent)
    , m_editeur(editeur)
    , m_boite(new Boite(this))
    , m_icone(new QLabel(m_boite))
    , m_aide(new QLabel(this))
    , m_erreur(new QLabel(this))
    , m_ligne(new QHBoxLayout(m_boite))
    , m_nomIcone(icone)
{
    m_icone->setObjectName(QStringLiteral("icone"));
    m_aide->setObjectName(QStringLiteral("aide"));
    m_erreur->setObjectName(QStringLiteral("erreur"));
    m_aide->setWordWrap(true);
    m_erreur->setWordWrap(true);
    m_aide->hide();
    m_erreur->hide();
    m_boite->setMinimumHeight(Hauteur::champ);
    m_ligne->setContentsMargins(Espace::l - 2, 2, Espace::s, 2);
    m_ligne->setSpacing(10);
    m_ligne->addWidget(m_icone);
    // The box becomes the editor's parent and so deletes it.
    editeur->setParent(m_boite);
    // Bare under the theme's style sheet, whatever its kind: a drop-down or a text box drawing its own frame too
    // showed a box inside the box.
    editeur->setProperty("role", QStringLiteral("editeur"));
    m_ligne->addWidget(editeur, 1);
    editeur->installEventFilter(this);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::xs);
    colonne->addWidget(m_boite);
    colonne->addWidget(m_aide);
    colonne->addWidget(m_erreur);
    // The frame passes the focus on to its editor, so that the focus chain and setFocus() land where typing goes.
    setFocusProxy(editeur);
    restyler();
}

CadreChamp::~CadreChamp() = default;

void CadreChamp::definirIcone(const QString &icone)
{
    m_nomIcone = icone;
    restyler();
}

void CadreChamp::definirAide(const QString &aide)
{
    m_aide->setText(aide);
    m_aide->setVisible(!aide.isEmpty());
}

void CadreChamp::definirErreur(const std::optional<QString> &erreur)
{
    // Having no value clears the error, whereas an empty string still counts as one: the border
    // takes the error colour and the label is shown, without text.
    m_texteErreur = erreur;
    m_erreur->setText(erreur.value_or(QString()));
    m_erreur->setVisible(erreur.has_value());
    // Assistive tools read the error from the editor itself, since that is where the focus lies.
    m_editeur->setAccessibleDescription(erreur.value_or(QString()));
    m_boite->update();
}

void CadreChamp::definirSuffixe(QWidget *suffixe)
{
    suffixe->setParent(m_boite);
    m_ligne->addWidget(suffixe);
}

QWidget *CadreChamp::editeur() const
{
    return m_editeur;
}

std::optional<QString> CadreChamp::erreur() const
{
    return m_texteErreur;
}

QLabel *CadreChamp::libelleAide() const
{
    return m_aide;
}

QLabel *CadreChamp::libelleErreur() const
{
    return m_erreur;
}

bool CadreChamp::focusDedans() const
{
    return m_focus;
}

bool CadreChamp::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == m_editeur && (evenement->type() == QEvent::FocusIn || evenement->type() == QEvent::FocusOut)) {
        m_focus = evenement->type() == QEvent::FocusIn;
        m_boite->update();
    }
    // The filter only observes: the event still goes on to the editor, which needs it for its own
    // cursor and focus handling.
    return QWidget::eventFilter(objet, evenement);
}

void CadreChamp::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    QWidget::changeEvent(evenement);
}

void CadreChamp::restyler()
{
    const ThemeEntreprise &t = themeCourant();
    m_icone->setVisible(!m_nomIcone.isEmpty());
    if (!m_nomIcone.isEmpty())
        m_icone->setPixmap(Icones::pixmap(m_nomIcone, 20, t.texteSecondaire, devicePixelRatioF()));
    m_aide->setStyleSheet(QStringLiteral("color: %1;").arg(css(t.texteSecondaire)));
    m_erreur->setStyleSheet(QStringLiteral("color: %1;").arg(css(t.erreur)));
    // Help and error texts stay short: 3 and 4 lines at most.
    const int ligne = m_aide->fontMetrics().lineSpacing();
    m_aide->setMaximumHeight(ligne * 3 + 2);
    m_erreur->setMaximumHeight(ligne * 4 + 2);
    m_boite->update();
}
