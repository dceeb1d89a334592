#pragma once

#include <QString>
#include <QStringView>

// Markup from outside, cut down before a QTextDocument reads it. Qt's HTML
// import walks every element's ancestors, every earlier picture of its
// paragraph and every earlier item of its list, so deep nesting and long runs
// of pictures or items cost it quadratic time; table cells cost it dearly.
namespace HtmlBounds {

struct Limits
{
    qsizetype length;   // characters of markup read
    qsizetype elements; // elements in all
    int depth;          // elements open at once
    int pictures;       // <img> elements in all
};

// The markup rewritten so that it holds no more than the limits: only the
// first `length` characters are read; elements past `elements`, opened deeper
// than `depth`, and pictures past `pictures` are left out while their text
// stays; scripts, style sheets, comments and declarations are left out whole.
// Every tag comes out in one plain form and is closed explicitly where the
// markup leaves it open, and a "<" that starts no tag comes out as "&lt;", so
// that a reader of the result sees exactly the elements counted here.
QString bounded(QStringView html, const Limits &limits);

} // namespace HtmlBounds
