// The least a game server must do to relay a two-player game, on the official Socket.IO
// server: the load benchmark's point of comparison for carrom-server (bench/README.md).
// It greets a connection with "OnConnected" and its id, puts it in the room that "join"
// names, starts the game ("OnGameStarted" with the first to join) once the room holds two,
// and hands every "action" to the other player of the room as "OnBroadCastedData", as it
// came: no login, no decryption, no checks.
// Usage: node socketio_relay.js [PORT] (0 or none: a free port); prints "port N" once
// listening. NODE_PATH must name the node_modules folder that holds socket.io 4.x.
const http = require("http");
const { Server } = require("socket.io");

const httpServer = http.createServer();
const io = new Server(httpServer, {
  transports: ["websocket"],
  pingInterval: 25000,
  pingTimeout: 20000,
});

io.on("connection", (socket) => {
  let room = null;
  socket.emit("OnConnected", { id: socket.id });
  socket.on("join", (data) => {
    if (room !== null || !data || typeof data.room !== "string") return;
    const members = io.sockets.adapter.rooms.get(data.room);
    if (members && members.size >= 2) return;
    room = data.room;
    socket.join(room);
    const joined = io.sockets.adapter.rooms.get(room);
    if (joined.size === 2) io.to(room).emit("OnGameStarted", { first: joined.values().next().value });
  });
  socket.on("action", (envelope) => {
    if (room !== null) socket.to(room).emit("OnBroadCastedData", envelope);
  });
});

httpServer.listen(Number(process.argv[2] || 0), "127.0.0.1", () =>
  console.log("port " + httpServer.address().port),
);
