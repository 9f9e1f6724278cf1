#pragma once

// Reading the record groups of a Velmora export:
// SERVICIO / BLOQUE_DATOS / grupo_datos[@seq] (a group) / grupo_datos (a record)
// / dato (a field, identified by its position from 0).

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/xml_document.hpp"

namespace tt::importer {

// Where the records stand: SERVICIO / BLOQUE_DATOS / grupo_datos / grupo_datos.
const std::vector<std::string>& RutaDeRegistro();

// The groups the converters read, in the order the run reads them.
const std::vector<std::string>& GruposLeidos();

// The records of the groups the import reads (GruposLeidos), taken from the
// file in one pass: each field's text as the document holds it (UTF-8), all
// of a group's texts in one string. The document itself keeps everything but
// the records.
class DocumentoDeEntrada {
public:
    // Never throws for bad input: see xml::Document::load.
    xml::LoadResult cargar(const std::filesystem::path& archivo);
    // The same from the file's bytes, `nombre` naming them in messages.
    xml::LoadResult cargar(std::string_view bytes, const std::string& nombre);

    // The document without its records, for what lies around them.
    const xml::Document& documento() const { return documento_; }

    struct Grupo {
        std::string textos;                  // every field's text, back to back
        std::vector<std::size_t> finDeCampo; // where each field's text ends in `textos`
        std::vector<std::size_t> primerCampo; // each record's first field
    };
    // The records of every group called `seq`, in document order; nullptr
    // when there are none.
    const Grupo* grupo(const std::string& seq) const;

private:
    using Lector = std::function<xml::LoadResult(const std::function<bool(xml::Node)>& alRegistro)>;
    xml::LoadResult cargarCon(const Lector& leer);

    xml::Document documento_;
    std::map<std::string, Grupo> grupos_;
};

class Registro {
public:
    Registro(const DocumentoDeEntrada::Grupo& grupo, std::size_t indice) : grupo_(&grupo), indice_(indice) {}

    // The record's `dato` children.
    std::size_t datos() const;

    // Records with at most one `dato` are skipped by every converter.
    bool pasaReglaDeOmision() const { return datos() >= 2; }

    // The field narrowed to Windows-1252 and trimmed with AllTrim; a position
    // the record lacks reads as empty text.
    std::string dato(std::size_t posicion) const;

    // The field narrowed but not trimmed (teacher initials are taken from it).
    std::string datoSinRecortar(std::size_t posicion) const;

    // The field exactly as the document holds it, in UTF-8 (for display).
    std::string datoOriginal(std::size_t posicion) const;

    // Whether one of these fields holds a character Windows-1252 cannot keep
    // (it reaches the tables as '?').
    bool pierdeCaracteres(std::initializer_list<std::size_t> posiciones) const;

private:
    std::string_view texto(std::size_t posicion) const;
    const DocumentoDeEntrada::Grupo* grupo_;
    std::size_t indice_;
};

// Whether some group whose seq equals `seq` exactly holds a record (of the
// groups the import reads).
bool HayRegistros(const DocumentoDeEntrada& entrada, const std::string& seq);

// Every record of every group whose seq equals `seq` exactly, in document order.
std::vector<Registro> LeerGrupo(const DocumentoDeEntrada& entrada, const std::string& seq);

} // namespace tt::importer
