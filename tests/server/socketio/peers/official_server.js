// The official Socket.IO server for the conformance tests. Arguments: pingInterval and
// pingTimeout in ms. Prints "port N" once listening, then one line per thing it sees.
const http = require("http");
const { Server } = require("socket.io");

const httpServer = http.createServer();
const io = new Server(httpServer, {
  transports: ["websocket"],
  pingInterval: Number(process.argv[2] || 300),
  pingTimeout: Number(process.argv[3] || 200),
});
io.on("connection", (socket) => {
  console.log("connection " + socket.id);
  socket.emit("OnConnected", { id: socket.id });
  socket.on("echo", (...args) => {
    console.log("echo " + JSON.stringify(args));
    socket.emit("echoed", ...args);
  });
  socket.on("disconnect", (reason) => console.log("disconnect " + reason));
});
httpServer.listen(0, "127.0.0.1", () => console.log("port " + httpServer.address().port));
