// The official Socket.IO client for the conformance tests, websocket transport only.
// Argument: the server's http://host:port. Prints one line per thing it sees; exits 0
// after "bye", non-zero on any failure or after ten seconds.
const { io } = require("socket.io-client");

const socket = io(process.argv[2], { transports: ["websocket"], reconnection: false, timeout: 5000 });
socket.on("connect", () => console.log("connect " + socket.id));
socket.on("welcome", (data) => {
  console.log("welcome " + JSON.stringify(data));
  socket.emit("reply", { got: data, from: "official client" });
});
let leaving = false;
socket.on("bye", () => {
  console.log("bye");
  leaving = true;
  socket.disconnect();
  process.exit(0);
});
socket.on("connect_error", (error) => {
  console.log("connect_error " + error.message);
  process.exit(1);
});
socket.on("disconnect", (reason) => {
  console.log("disconnect " + reason);
  if (!leaving) process.exit(2);
});
setTimeout(() => {
  console.log("timeout");
  process.exit(3);
}, 10000);
