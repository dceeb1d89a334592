#include "FeedDocument.h"

#include <QXmlStreamReader>

#include <vector>

std::optional<FeedElement> FeedDocument::parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    std::vector<FeedElement> open; // the path from the root to the current element
    std::optional<FeedElement> root;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt; // no document of ours declares or expands entities
        case QXmlStreamReader::StartElement:
            if (root || open.size() >= MaxDepth)
                return std::nullopt;
            open.emplace_back(reader.qualifiedName().toString());
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().appendText(reader.text());
            break;
        case QXmlStreamReader::EndElement: {
            FeedElement done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(done);
            else
                open.back().appendChild(std::move(done));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}
