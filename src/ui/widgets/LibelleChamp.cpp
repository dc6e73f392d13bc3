/*
 * Keeps a label's plain text and its required flag, and turns them into rich text in rendre. That
 * runs on each definir and on a palette change, because the error colour is written into the HTML.
 */
#include "ui/widgets/LibelleChamp.h"

#include <QEvent>

#include "ui/theme/Style.h"

LibelleChamp::LibelleChamp(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    // The field itself carries the label for assistive technologies.
    setAccessibleName(QString());
    hide();
}

LibelleChamp::~LibelleChamp() = default;

void LibelleChamp::definir(const QString &texte, bool obligatoire)
{
    m_texte = texte;
    m_obligatoire = obligatoire;
    setVisible(!texte.isEmpty());
    rendre();
}

const QString &LibelleChamp::texte() const
{
    return m_texte;
}

bool LibelleChamp::obligatoire() const
{
    return m_obligatoire;
}

void LibelleChamp::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange)
        rendre();
    QLabel::changeEvent(evenement);
}

void LibelleChamp::rendre()
{
    // Escaped because the label reads its text as HTML: the "<" of "A < B" must not start a tag.
    // m_texte keeps the unescaped form for texte().
    QString html =
        QStringLiteral("<span style=\"font-weight:600\">") + m_texte.toHtmlEscaped() + QStringLiteral("</span>");
    if (m_obligatoire)
        html += QStringLiteral("<span style=\"color:") + themeCourant().erreur.name() + QStringLiteral("\"> *</span>");
    setText(html);
}
