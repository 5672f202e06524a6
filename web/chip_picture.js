// The family pictures: a chip package with the family's name, drawn as the
// window draws them (135 x 127 pixels, shown cut to 130 x 120).
const Pin = { fill: 'rgb(198,198,204)', edge: 'rgb(120,120,128)' };
const BodyTop = 'rgb(78,80,88)';
const BodyBottom = 'rgb(34,35,40)';
const Marking = 'rgb(236,236,236)';
const SubMarking = 'rgb(160,162,170)';
const Body = { left: 29, top: 23, size: 72 };
const PinLength = 8;
const PinWidth = 3;

function drawPins(g, pinsPerSide) {
  const pitch = Math.floor(Body.size / (pinsPerSide + 1));
  const first = Math.floor((Body.size - pitch * (pinsPerSide - 1)) / 2);
  const right = Body.left + Body.size;
  const bottom = Body.top + Body.size;
  g.fillStyle = Pin.fill;
  g.strokeStyle = Pin.edge;
  g.lineWidth = 1;
  const pin = (x, y, w, h) => {
    g.fillRect(x, y, w, h);
    g.strokeRect(x + 0.5, y + 0.5, w, h);
  };
  for (let i = 0; i < pinsPerSide; ++i) {
    const along = first + i * pitch - Math.floor(PinWidth / 2);
    pin(Body.left + along, Body.top - PinLength, PinWidth, PinLength);
    pin(Body.left + along, bottom, PinWidth, PinLength);
    pin(Body.left - PinLength, Body.top + along, PinLength, PinWidth);
    pin(right, Body.top + along, PinLength, PinWidth);
  }
}

function drawBody(g) {
  const shade = g.createLinearGradient(Body.left, Body.top, Body.left + Body.size, Body.top + Body.size);
  shade.addColorStop(0, BodyTop);
  shade.addColorStop(1, BodyBottom);
  g.fillStyle = shade;
  g.fillRect(Body.left, Body.top, Body.size, Body.size);
  g.strokeStyle = 'black';
  g.strokeRect(Body.left + 0.5, Body.top + 0.5, Body.size - 1, Body.size - 1);
  g.fillStyle = SubMarking;  // pin 1 mark
  g.beginPath();
  g.arc(Body.left + 9, Body.top + 9, 3, 0, 2 * Math.PI);
  g.fill();
}

function drawMarking(g, familyName, fontFamily) {
  const centre = Body.left + Body.size / 2;
  g.textAlign = 'center';
  g.textBaseline = 'middle';
  g.fillStyle = Marking;
  g.font = `bold 14px ${fontFamily}`;
  g.fillText(familyName, centre, Body.top + 18 + (Body.size - 48) / 2);
  g.fillStyle = SubMarking;
  g.font = `9px ${fontFamily}`;
  g.fillText('MCU', centre, Body.top + 44 + (Body.size - 54) / 2);
}

// Draws onto a 130 x 120 canvas, on the ground colour the page gives it.
export function drawChipPicture(canvas, familyName, pinsPerSide) {
  const style = getComputedStyle(canvas);
  const g = canvas.getContext('2d');
  g.clearRect(0, 0, canvas.width, canvas.height);
  g.fillStyle = style.getPropertyValue('--chip-ground') || 'rgb(166,202,240)';
  g.fillRect(0, 0, canvas.width, canvas.height);
  drawPins(g, pinsPerSide);
  drawBody(g);
  drawMarking(g, familyName, style.fontFamily);
}
