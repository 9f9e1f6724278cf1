/*
 * Records the file operations a run reports through the platform seam and rebuilds from them each
 * disk state a power cut could leave. The constructor loads the root into a vector of nodes and
 * points `activa` at a live recording. It installs `Anotar` as the seam's recorder, runs the
 * callback, then puts the previous recorder back. `Anotar` resolves each path against the live
 * node tree and appends an `Operacion`, or notes the path in `fuera`. For each prefix of the
 * operations, the constructor replays them through `Construir`, dropping the changes no flush has
 * made durable yet, and keeps each distinct result.
 */
#include "workdir/power_cuts.hpp"

#include <optional>
#include <set>
#include <stdexcept>

#include "platform/display_path.hpp"
#include "platform/fault_injection.hpp"
#include "support/temp_dir.hpp"

namespace tt::testing {

namespace fs = std::filesystem;
using platform::DoneOperation;

namespace {

// A folder or a file as the disk keeps it: names in the folder, data in the file.
struct Nodo {
    // A file uses only `datos` and a folder only `entradas`; `entradas` maps a name to an index
    // into the same node vector, so a rename moves an index between maps and never copies a node.
    bool carpeta = false;
    std::string datos;
    std::map<std::string, std::size_t> entradas;
};

// What one file operation did, to which folder and file.
struct Operacion {
    enum class Tipo { Enlazar, Desenlazar, Renombrar, Datos, VolcarDatos, VolcarCarpeta } tipo;
    std::size_t carpeta = 0; // the folder whose names change (Renombrar: the one it leaves)
    std::string nombre;
    std::size_t destino = 0; // Renombrar: the folder it enters, under nombreDestino
    std::string nombreDestino;
    std::size_t nodo = 0; // the file or folder concerned
    std::string datos;    // Datos: the whole file afterwards
    std::string texto;    // for the descriptions

    // A flush changes nothing by itself; only operations for which this is true can be left out of
    // a state as not yet durable.
    bool cambia() const { return tipo != Tipo::VolcarDatos && tipo != Tipo::VolcarCarpeta; }
};

} // namespace

// Every node the run ever had: those there before with their names and
// data, and those it made, empty, each of its kind; and what it did to them.
struct CortesDeLuz::Modelo {
    // Index 0 is the root. Nodes loaded before the run keep their names and data; nodes the run
    // made are kept empty, with only their kind, so their content comes solely from replayed
    // `Datos` operations.
    std::vector<Nodo> nodos;
    std::vector<Operacion> operaciones;
};

namespace {

using Tipo = Operacion::Tipo;

// The live side of one recording: `nodos` starts as `Cargar` loaded it and follows every
// operation, so each later path resolves against the names the run has at that moment.
struct Grabacion {
    fs::path raiz;
    std::vector<Nodo> nodos; // as the run leaves them, operation by operation
    std::vector<Operacion> operaciones;
    std::vector<std::string> fuera;
};

// Set only while the constructor runs its callback, so `Anotar` has somewhere to write; a second
// construction while one is active throws before touching it.
Grabacion* activa = nullptr;

std::string Texto(const fs::path& parte) { return platform::DisplayPath(parte); }

// Normalizes the path lexically and splits it into names relative to the root. With root /r,
// /r/a/./b gives {a, b}, and /r/../x becomes ../x, which gives nullopt, so it counts as outside.
std::optional<std::vector<std::string>> Partes(const fs::path& ruta) {
    const fs::path relativa = ruta.lexically_normal().lexically_relative(activa->raiz);
    if (relativa.empty() || *relativa.begin() == "..") return std::nullopt;
    std::vector<std::string> partes;
    for (const fs::path& parte : relativa)
        if (parte != "." && !parte.empty()) partes.push_back(Texto(parte));
    // The root itself relativizes to "." and leaves no names; it is treated as outside rather than
    // as a node.
    if (partes.empty()) return std::nullopt;
    return partes;
}

std::string Unidas(const std::vector<std::string>& partes) {
    std::string texto;
    for (const auto& parte : partes) texto += (texto.empty() ? "" : "/") + parte;
    return texto;
}

// Walks the first `cuantas` names from node 0: with `cuantas` equal to the size minus one it
// yields the parent, with the full size the node itself, and with 0 the root. Any name missing on
// the way gives nullopt.
std::optional<std::size_t> Resolver(const std::vector<std::string>& partes, std::size_t cuantas) {
    std::size_t nodo = 0;
    for (std::size_t i = 0; i < cuantas; ++i) {
        const auto& entradas = activa->nodos[nodo].entradas;
        const auto it = entradas.find(partes[i]);
        if (it == entradas.end()) return std::nullopt;
        nodo = it->second;
    }
    return nodo;
}

// Indices are never reused or removed, so a node's index stays valid for the rest of the recording
// and in the model.
std::size_t Nuevo(bool carpeta) {
    activa->nodos.push_back(Nodo{carpeta, {}, {}});
    return activa->nodos.size() - 1;
}

// Translates one seam event into an operation on node indices, and applies it to the live tree so
// the next event's path resolves correctly.
void Anotar(const DoneOperation& hecha) {
    Grabacion& g = *activa;
    const auto partes = Partes(hecha.path);
    const auto destino = hecha.target ? Partes(*hecha.target) : std::nullopt;
    // Either end lies outside the root: the event is kept only as text in `fuera`, and neither the
    // tree nor the operation list changes.
    if (!partes || (hecha.target && !destino)) {
        g.fuera.push_back(Texto(hecha.path) + (hecha.target ? " -> " + Texto(*hecha.target) : ""));
        return;
    }
    const auto sinResolver = [&] { g.fuera.push_back("sin resolver: " + Unidas(*partes)); };
    const std::string& nombre = partes->back();
    const auto padre = Resolver(*partes, partes->size() - 1);
    const auto nodo = Resolver(*partes, partes->size());
    Operacion op{};
    op.texto = Unidas(*partes);
    switch (hecha.kind) {
    case DoneOperation::Kind::MakeFolder:
    case DoneOperation::Kind::MakeFile: {
        if (nodo) return; // an existing file opened to be written
        if (!padre) return sinResolver();
        // The operation holds the new node's index, so a replay links this same node even if
        // earlier operations leave its parent under another name.
        op = {Tipo::Enlazar, *padre, nombre, 0, {}, Nuevo(hecha.kind == DoneOperation::Kind::MakeFolder), {},
              "crear " + Unidas(*partes)};
        g.nodos[*padre].entradas[nombre] = op.nodo;
        break;
    }
    case DoneOperation::Kind::Write:
    case DoneOperation::Kind::Append:
        if (!nodo) return sinResolver();
        // The whole content after the write is stored, not the bytes written: writing "ab" then
        // appending "c" records `Datos` "ab" and then `Datos` "abc", so replaying one operation
        // sets the file outright.
        if (hecha.kind == DoneOperation::Kind::Write) g.nodos[*nodo].datos.assign(hecha.bytes);
        else g.nodos[*nodo].datos.append(hecha.bytes);
        op = {Tipo::Datos, 0, {}, 0, {}, *nodo, g.nodos[*nodo].datos, "escribir " + Unidas(*partes)};
        break;
    case DoneOperation::Kind::SyncFile:
    case DoneOperation::Kind::SyncFolder:
        if (!nodo) return sinResolver();
        // A flush records only its kind and node; `Durable` looks for it after a change to decide
        // whether that change survives.
        op = {hecha.kind == DoneOperation::Kind::SyncFile ? Tipo::VolcarDatos : Tipo::VolcarCarpeta, 0, {}, 0, {},
              *nodo, {}, "volcar " + Unidas(*partes)};
        break;
    case DoneOperation::Kind::Rename: {
        const auto padreDestino = Resolver(*destino, destino->size() - 1);
        if (!nodo || !padre || !padreDestino) return sinResolver();
        op = {Tipo::Renombrar, *padre, nombre, *padreDestino, destino->back(), *nodo, {},
              "renombrar " + Unidas(*partes) + " a " + Unidas(*destino)};
        g.nodos[*padre].entradas.erase(nombre);
        g.nodos[*padreDestino].entradas[destino->back()] = *nodo;
        break;
    }
    // The removed node stays in `nodos`: only the link goes, so a state that leaves out this
    // removal can still show the node's content.
    case DoneOperation::Kind::Remove:
        if (!nodo || !padre) return sinResolver();
        op = {Tipo::Desenlazar, *padre, nombre, 0, {}, *nodo, {}, "borrar " + Unidas(*partes)};
        g.nodos[*padre].entradas.erase(nombre);
        break;
    }
    g.operaciones.push_back(std::move(op));
}

// Recursive pre-order load: each folder is pushed before its contents, so the first call returns 0
// and makes the root node 0.
std::size_t Cargar(std::vector<Nodo>& nodos, const fs::path& carpeta) {
    nodos.push_back(Nodo{true, {}, {}});
    const std::size_t esta = nodos.size() - 1;
    for (const auto& entrada : fs::directory_iterator(carpeta)) {
        const std::string nombre = Texto(entrada.path().filename());
        if (entrada.is_directory()) {
            const std::size_t hija = Cargar(nodos, entrada.path());
            nodos[esta].entradas[nombre] = hija;
        } else {
            nodos.push_back(Nodo{false, ReadFile(entrada.path()), {}});
            nodos[esta].entradas[nombre] = nodos.size() - 1;
        }
    }
    return esta;
}

void Recorrer(const std::vector<Nodo>& nodos, std::size_t carpeta, const std::string& prefijo,
              std::map<std::string, std::string>& archivos, std::set<std::size_t>& vistos) {
    // Stops a folder reachable under two names from being listed twice or walked without end; the
    // second name still gets its own '/' entry, just not the contents.
    if (!vistos.insert(carpeta).second) return; // a folder reached twice: shown once
    for (const auto& [nombre, nodo] : nodos[carpeta].entradas) {
        const std::string ruta = prefijo + nombre;
        if (nodos[nodo].carpeta) {
            // Folders appear as "path/" with an empty value, so empty folders survive into an
            // `Estado` and `Materializar` can recreate them.
            archivos[ruta + "/"] = "";
            Recorrer(nodos, nodo, ruta + "/", archivos, vistos);
        } else {
            archivos[ruta] = nodos[nodo].datos;
        }
    }
}

// Whether the disk has operation k once the first `hasta` are done: a
// change of data once its file is flushed, a change of names once each
// folder it touched is.
bool Durable(const std::vector<Operacion>& ops, std::size_t k, std::size_t hasta) {
    // Only a flush strictly after `k` and before `hasta` counts. For ops [0 link a into root, 1
    // write a, 2 flush a, 3 flush root], with `hasta` 3 the write is durable but the link is not;
    // with `hasta` 4 both are.
    const Operacion& op = ops[k];
    const auto volcada = [&](Tipo tipo, std::size_t nodo) {
        for (std::size_t j = k + 1; j < hasta; ++j)
            if (ops[j].tipo == tipo && ops[j].nodo == nodo) return true;
        return false;
    };
    switch (op.tipo) {
    case Tipo::Datos: return volcada(Tipo::VolcarDatos, op.nodo);
    case Tipo::Enlazar:
    case Tipo::Desenlazar: return volcada(Tipo::VolcarCarpeta, op.carpeta);
    case Tipo::Renombrar:
        // A rename touches two folders' name lists, so both must have been flushed; when source
        // and destination are the same folder, one flush satisfies both checks.
        return volcada(Tipo::VolcarCarpeta, op.carpeta) && volcada(Tipo::VolcarCarpeta, op.destino);
    default: return true;
    }
}

// The first `hasta` operations but those in `sin`, from `inicio`, which
// holds every node the run made (empty, each of its kind).
std::map<std::string, std::string> Construir(const std::vector<Nodo>& inicio, const std::vector<Operacion>& ops,
                                             std::size_t hasta, const std::set<std::size_t>& sin) {
    // Starts from the pre-run disk plus the run's empty nodes and applies the kept operations by
    // node index, whatever each node is named by then.
    std::vector<Nodo> nodos = inicio;
    for (std::size_t k = 0; k < hasta; ++k) {
        if (sin.count(k)) continue;
        const Operacion& op = ops[k];
        switch (op.tipo) {
        case Tipo::Enlazar:
            nodos[op.carpeta].entradas[op.nombre] = op.nodo;
            break;
        case Tipo::Desenlazar:
            // Removes the name only if it still points to this node: with earlier operations left
            // out, the name may be missing or may hold another node, and that node must stay.
            if (auto it = nodos[op.carpeta].entradas.find(op.nombre);
                it != nodos[op.carpeta].entradas.end() && it->second == op.nodo)
                nodos[op.carpeta].entradas.erase(it);
            break;
        case Tipo::Renombrar:
            if (auto it = nodos[op.carpeta].entradas.find(op.nombre);
                it != nodos[op.carpeta].entradas.end() && it->second == op.nodo)
                nodos[op.carpeta].entradas.erase(it);
            nodos[op.destino].entradas[op.nombreDestino] = op.nodo;
            break;
        // Because each `Datos` carries the full content, the last kept write of a file decides its
        // bytes.
        case Tipo::Datos: nodos[op.nodo].datos = op.datos; break;
        default: break;
        }
    }
    std::map<std::string, std::string> archivos;
    std::set<std::size_t> vistos;
    Recorrer(nodos, 0, "", archivos, vistos);
    return archivos;
}

} // namespace

CortesDeLuz::CortesDeLuz(const fs::path& raiz, const std::function<void()>& ejecutar) {
    Grabacion grabacion;
    // Normalized the same way `Partes` normalizes each event's path, so the lexical relativizing
    // there matches.
    grabacion.raiz = raiz.lexically_normal();
    Cargar(grabacion.nodos, raiz);
    // Copied before the run mutates the live nodes; it becomes the model's starting disk.
    const std::vector<Nodo> inicio = grabacion.nodos;
    if (activa != nullptr) throw std::logic_error("power cuts recorded twice at once");
    activa = &grabacion;
    const platform::OperationRecorder anterior = platform::SetOperationRecorder(Anotar);
    try {
        ejecutar();
    } catch (...) {
        platform::SetOperationRecorder(anterior);
        activa = nullptr;
        throw;
    }
    platform::SetOperationRecorder(anterior);
    activa = nullptr;
    fuera_ = std::move(grabacion.fuera);

    auto modelo = std::make_shared<Modelo>();
    modelo->operaciones = std::move(grabacion.operaciones);
    // The pre-run nodes, extended to the total count: nodes the run made get only their kind, and
    // their content comes solely from replay.
    modelo->nodos = inicio;
    modelo->nodos.resize(grabacion.nodos.size());
    for (std::size_t i = inicio.size(); i < grabacion.nodos.size(); ++i)
        modelo->nodos[i].carpeta = grabacion.nodos[i].carpeta;
    modelo_ = modelo;
    const std::vector<Nodo>& tipos = modelo_->nodos;
    const std::vector<Operacion>& operaciones_ = modelo_->operaciones;

    // States told apart by their content's hash, then compared whole.
    std::map<std::size_t, std::vector<std::size_t>> porHash;
    const auto anadir = [&](std::size_t hasta, const std::set<std::size_t>& sin) {
        Estado estado;
        estado.archivos = Construir(tipos, operaciones_, hasta, sin);
        std::string clave;
        // Each path is followed by its data length before its data, so data holding NUL cannot run
        // into the next path and make two different maps share a key. Hash collisions are settled
        // by the whole comparison below.
        for (const auto& [ruta, datos] : estado.archivos) clave += ruta + '\0' + std::to_string(datos.size()) + '\0' + datos;
        const std::size_t hash = std::hash<std::string>{}(clave);
        for (std::size_t otro : porHash[hash])
            if (estados_[otro].archivos == estado.archivos) return;
        estado.descripcion = "tras la operación " + std::to_string(hasta) + " de " + std::to_string(operaciones_.size());
        if (hasta > 0) estado.descripcion += " (" + operaciones_[hasta - 1].texto + ")";
        // Left-out operations are numbered from 1, so "sin la n" names the same operation as the n
        // in "tras la operación n".
        for (std::size_t k : sin) estado.descripcion += ", sin la " + std::to_string(k + 1) + " (" + operaciones_[k].texto + ")";
        porHash[hash].push_back(estados_.size());
        estados_.push_back(std::move(estado));
    };
    // For each prefix length from 0 to every operation, three kinds of state are added: the prefix
    // as is, the prefix without each pending change alone, and the prefix without all of them.
    // With pending {3, 5} that gives four states, not every subset.
    for (std::size_t hasta = 0; hasta <= operaciones_.size(); ++hasta) {
        std::set<std::size_t> pendientes;
        for (std::size_t k = 0; k < hasta; ++k)
            if (operaciones_[k].cambia() && !Durable(operaciones_, k, hasta)) pendientes.insert(k);
        anadir(hasta, {});
        for (std::size_t k : pendientes) anadir(hasta, {k});
        // With exactly one pending change, dropping all of them equals dropping that one, so it is
        // skipped.
        if (pendientes.size() > 1) anadir(hasta, pendientes);
    }
}

std::size_t CortesDeLuz::operaciones() const { return modelo_->operaciones.size(); }

// Nothing is left out here, and the result is not checked against `estados_`; this is the state a
// kill, rather than a power cut, leaves after `hasta` operations.
CortesDeLuz::Estado CortesDeLuz::tras(std::size_t hasta) const {
    const std::vector<Operacion>& operaciones_ = modelo_->operaciones;
    Estado estado;
    estado.archivos = Construir(modelo_->nodos, operaciones_, hasta, {});
    estado.descripcion = "tras la operación " + std::to_string(hasta) + " de " + std::to_string(operaciones_.size());
    if (hasta > 0) estado.descripcion += " (" + operaciones_[hasta - 1].texto + ")";
    return estado;
}

// Matches on the end of the description text and returns the first match, 0-based; adding 1 gives
// a `hasta` that includes that operation.
std::optional<std::size_t> CortesDeLuz::buscar(std::string_view final) const {
    const std::vector<Operacion>& operaciones_ = modelo_->operaciones;
    for (std::size_t i = 0; i < operaciones_.size(); ++i)
        if (operaciones_[i].texto.ends_with(final)) return i;
    return std::nullopt;
}

void CortesDeLuz::Materializar(const Estado& estado, const fs::path& destino) {
    for (const auto& [ruta, datos] : estado.archivos) {
        const fs::path donde = destino / platform::PathFromUtf8(ruta);
        if (ruta.ends_with('/')) {
            fs::create_directories(donde);
        } else {
            // Parents are created for every file, so the result does not depend on the folder's
            // own '/' entry coming first in the map.
            fs::create_directories(donde.parent_path());
            WriteFile(donde, datos);
        }
    }
}

// Produces the same shape as `Recorrer`: '/'-joined relative paths, with folders as "path/" and an
// empty value, so a live folder compares equal to an `Estado`'s map.
std::map<std::string, std::string> CortesDeLuz::Leer(const fs::path& carpeta) {
    std::map<std::string, std::string> archivos;
    for (const auto& entrada : fs::recursive_directory_iterator(carpeta)) {
        std::string ruta;
        for (const fs::path& parte : fs::relative(entrada.path(), carpeta))
            ruta += (ruta.empty() ? "" : "/") + Texto(parte);
        if (entrada.is_directory()) archivos[ruta + "/"] = "";
        else archivos[ruta] = ReadFile(entrada.path());
    }
    return archivos;
}

} // namespace tt::testing
