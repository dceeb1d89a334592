#include "FeedElement.h"

using namespace Qt::Literals::StringLiterals;

const FeedElement *FeedElement::child(QStringView name) const
{
    for (const FeedElement &c : m_children) {
        if (c.m_name == name)
            return &c;
    }
    return nullptr;
}

const FeedElement *FeedElement::at(QStringView path) const
{
    const FeedElement *element = this;
    for (QStringView step : path.tokenize(u'/')) {
        element = element->child(step);
        if (!element)
            return nullptr;
    }
    return element;
}

QString FeedElement::text(QStringView path) const
{
    const FeedElement *element = at(path);
    return element ? element->m_text : QString();
}

bool FeedElement::flag(QStringView path) const
{
    return text(path) == "True"_L1;
}

QList<FeedElement> FeedElement::items(QStringView listPath, QStringView itemName) const
{
    QList<FeedElement> result;
    const FeedElement *list = at(listPath);
    if (!list)
        return result;
    for (const FeedElement &c : list->m_children) {
        if (c.m_name == itemName)
            result.append(c);
    }
    return result;
}

FeedElement &FeedElement::appendChild(FeedElement child)
{
    m_children.append(std::move(child));
    return m_children.last();
}
