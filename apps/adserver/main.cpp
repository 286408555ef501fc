// windhop-adserver: the publisher's ad server for tests and for playing the
// ads at home. It speaks http on 127.0.0.1 only and serves, from one folder:
//
//   GET /loadbanner.php?load=N…     loadbanner-N.xml if present, else loadbanner.xml
//   GET /loadbanner.php?installcheck=1…   loadbanner.xml (the rotation's configuration)
//   GET /loadbanner.php?impressieok=1… or ?clicked=1…   "ok"
//   (the same for /loadbannerrec.php and /loadbannerown.php)
//   GET /anything-else              the file of that name in the folder (pictures)
//
// "{server}" in an XML answer becomes this server's own address, so answers
// can point at pictures it serves. Every request's target (path and query as
// they arrived, still encoded) is appended to the record file, one line each,
// before it is answered. With --port 0 it takes a free port; either way it
// prints "listening on http://127.0.0.1:PORT" once it accepts connections.
#include <httplib.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"windhop-adserver: a local ad server for the game's cross-promotion"};
  std::string root, record;
  int port = 0;
  app.add_option("--root", root, "folder of XML answers and pictures")->required()->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "port on 127.0.0.1 (0: a free one)")->check(CLI::Range(0, 65535));
  app.add_option("--record", record, "file that gets one line per request");
  CLI11_PARSE(app, argc, argv);

  httplib::Server server;
  std::mutex recordLock;
  std::ofstream recordFile;
  if (!record.empty()) {
    recordFile.open(record, std::ios::app);
    if (!recordFile) {
      std::fprintf(stderr, "windhop-adserver: --record %s: cannot open the file\n", record.c_str());
      return 1;
    }
  }
  server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response&) {
    if (recordFile.is_open()) {
      std::lock_guard lock(recordLock);
      recordFile << req.method << ' ' << req.target << '\n' << std::flush;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  std::string self;
  for (const char* script : {"loadbanner", "loadbannerrec", "loadbannerown"}) {
    server.Get(std::string("/") + script + ".php", [&, script = std::string(script)](const httplib::Request& req,
                                                                                      httplib::Response& res) {
      if (req.has_param("impressieok") || req.has_param("clicked")) return res.set_content("ok", "text/plain");
      std::filesystem::path file = std::filesystem::path(root) / (script + ".xml");
      if (req.has_param("load")) {
        const auto numbered = std::filesystem::path(root) / (script + "-" + req.get_param_value("load") + ".xml");
        if (req.get_param_value("load").find_first_not_of("0123456789") == std::string::npos &&
            std::filesystem::exists(numbered))
          file = numbered;
      }
      if (!std::filesystem::exists(file)) {
        res.status = 404;
        return res.set_content("no answer " + file.filename().string(), "text/plain");
      }
      std::string xml = readFile(file);
      replaceAll(xml, "{server}", self);
      res.set_content(xml, "text/xml");
    });
  }
  server.set_mount_point("/", root);

  const char* host = "127.0.0.1";
  if (port == 0) {
    port = server.bind_to_any_port(host);
  } else if (!server.bind_to_port(host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::fprintf(stderr, "windhop-adserver: cannot listen on %s\n", host);
    return 1;
  }
  self = "http://127.0.0.1:" + std::to_string(port);
  std::printf("listening on %s\n", self.c_str());
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
