/*
 * Parses an XLIFF document held in memory and flattens it to name and text pairs in document
 * order, or answers with an error message and no entries.
 */
#include "StringXml.h"

#include <pugixml.hpp>

namespace plat {

StringXml readStringXml(std::string_view xml) {
    StringXml out;
    pugi::xml_document doc;
    // Keeps whitespace-only text when it is the sole child, so a source holding one space yields
    // that space.
    pugi::xml_parse_result r = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!r) {
        out.error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return out;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        out.error = "no root element";
        return out;
    }
    for (pugi::xml_node file : root.children("file"))
        for (pugi::xml_node body : file.children("body"))
            for (pugi::xml_node str : body.children("string")) {
                std::string text;
                for (pugi::xml_node src : str.children("source")) {
                    for (pugi::xml_node t : src.children())
                        if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) text += t.value();
                    // Later source elements are ignored; a string without any still gets an entry,
                    // with empty text.
                    break;
                }
                out.entries.emplace_back(str.attribute("name").value(), std::move(text));
            }
    return out;
}

}  // namespace plat
