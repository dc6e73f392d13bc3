#include "ui/ecrans/acces/DecorationChamp.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/ecrans/acces/Apparence.h"
#include "ui/ecrans/acces/CouleursPresentation.h"

class DecorationChamp::Boite final : public QWidget
{
public:
    explicit Boite(DecorationChamp *champ)
        : QWidget(champ)
        , m_champ(champ)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool sombre = themeSombre(this);
        const bool erreur = m_champ->m_texteErreur.has_value();
        QColor trait = CouleursPresentation::bordure(sombre);
        qreal largeur = 1.0;
        if (erreur)
            trait = CouleursPresentation::erreur(sombre);
        else if (m_champ->m_focus)
            trait = primairePage(this);
        if (m_champ->m_focus)
            largeur = 2.0;
        const qreal d = largeur / 2;
        p.setPen(QPen(trait, largeur));
        p.setBrush(CouleursPresentation::remplissageChamp(sombre));
        p.drawRoundedRect(QRectF(rect()).adjusted(d, d, -d, -d), 14, 14);
    }

private:
    DecorationChamp *m_champ;
};

DecorationChamp::DecorationChamp(QWidget *editeur, IconesAcces::Nom icone, QWidget *parent)
    : QWidget(parent)
    , m_editeur(editeur)
    , m_boite(new Boite(this))
    , m_icone(new QLabel(m_boite))
    , m_aide(new QLabel(this))
    , m_erreur(new QLabel(this))
    , m_nomIcone(icone)
{
    m_aide->setObjectName(QStringLiteral("aide"));
    m_erreur->setObjectName(QStringLiteral("erreur"));
    m_aide->setWordWrap(true);
    m_erreur->setWordWrap(true);
    m_aide->hide();
    m_erreur->hide();
    m_boite->setMinimumHeight(52);
    m_ligne = new QHBoxLayout(m_boite);
    m_ligne->setContentsMargins(14, 2, 8, 2);
    m_ligne->setSpacing(10);
    m_ligne->addWidget(m_icone);
    editeur->setParent(m_boite);
    m_ligne->addWidget(editeur, 1);
    editeur->installEventFilter(this);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    colonne->addWidget(m_boite);
    colonne->addWidget(m_aide);
    colonne->addWidget(m_erreur);
    restyler();
}

DecorationChamp::~DecorationChamp() = default;

void DecorationChamp::definirIcone(IconesAcces::Nom icone)
{
    m_nomIcone = icone;
    restyler();
}

void DecorationChamp::definirAide(const QString &aide)
{
    m_aide->setText(aide);
    m_aide->setVisible(!aide.isEmpty());
}

void DecorationChamp::definirErreur(const std::optional<QString> &erreur)
{
    m_texteErreur = erreur;
    m_erreur->setText(erreur.value_or(QString()));
    m_erreur->setVisible(erreur.has_value());
    restyler();
}

void DecorationChamp::definirSuffixe(QWidget *suffixe)
{
    suffixe->setParent(m_boite);
    m_ligne->addWidget(suffixe);
}

QWidget *DecorationChamp::editeur() const
{
    return m_editeur;
}

std::optional<QString> DecorationChamp::erreur() const
{
    return m_texteErreur;
}

QLabel *DecorationChamp::libelleAide() const
{
    return m_aide;
}

QLabel *DecorationChamp::libelleErreur() const
{
    return m_erreur;
}

bool DecorationChamp::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == m_editeur && (evenement->type() == QEvent::FocusIn || evenement->type() == QEvent::FocusOut)) {
        m_focus = evenement->type() == QEvent::FocusIn;
        m_boite->update();
    }
    return QWidget::eventFilter(objet, evenement);
}

void DecorationChamp::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        restyler();
    QWidget::changeEvent(evenement);
}

void DecorationChamp::restyler()
{
    const bool sombre = themeSombre(this);
    const QColor discrete = CouleursPresentation::discrete(sombre);
    m_icone->setPixmap(IconesAcces::dessiner(m_nomIcone, discrete, 20));
    m_aide->setStyleSheet(QStringLiteral("color: %1;").arg(discrete.name()));
    m_erreur->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursPresentation::erreur(sombre).name()));
    // Help and error texts stay short: 3 and 4 lines at most.
    const int ligne = m_aide->fontMetrics().lineSpacing();
    m_aide->setMaximumHeight(ligne * 3 + 2);
    m_erreur->setMaximumHeight(ligne * 4 + 2);
    m_boite->update();
}
